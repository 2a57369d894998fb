// The records in which the object wrappers hand report objects on: to the spreadsheet document, and unchanged to
// the presentation and word-processing assembly, which reads them by position. Sizes, offsets and padding are a wire
// format: little-endian, int 32 bits, double IEEE 754 64 bits, texts 8-byte pointers to NUL-terminated UTF-16.
// Bytes that no field names stay 0.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <memory>
#include <utility>

/// A NUL-terminated UTF-16 text that its record owns. It is one pointer wide, as the record's readers expect, which
/// is why it does not hold a CString.
class CRecordText
{
public:
    CRecordText() = default;
    explicit CRecordText(CStringView text) { Assign(text); }
    CRecordText(const CRecordText& other) { Assign(other.View()); }
    CRecordText(CRecordText&& other) noexcept : m_pText(std::exchange(other.m_pText, nullptr)) {}
    CRecordText& operator=(const CRecordText& other)
    {
        if (this != &other)
            Assign(other.View());
        return *this;
    }
    CRecordText& operator=(CRecordText&& other) noexcept
    {
        std::swap(m_pText, other.m_pText);
        return *this;
    }
    CRecordText& operator=(CStringView text)
    {
        Assign(text);
        return *this;
    }
    ~CRecordText() { Release(); }

    LPCWSTR c_str() const { return m_pText ? m_pText : u""; }
    CStringView View() const { return c_str(); }
    bool empty() const { return !m_pText || *m_pText == 0; }

private:
    void Assign(CStringView text)
    {
        Release();
        if (text.empty())
            return;
        m_pText = std::allocator<char16_t>().allocate(text.size() + 1);
        std::copy(text.begin(), text.end(), m_pText);
        m_pText[text.size()] = 0;
    }
    void Release()
    {
        if (m_pText)
            std::allocator<char16_t>().deallocate(m_pText, std::char_traits<char16_t>::length(m_pText) + 1);
        m_pText = nullptr;
    }

    char16_t* m_pText = nullptr;
};

/// The last field of every record.
namespace RecordKind
{
constexpr std::int32_t Picture = 2;
constexpr std::int32_t Rect = 3;
constexpr std::int32_t Line = 4;
constexpr std::int32_t Oval = 5;
} // namespace RecordKind

/// The fill type of a plain, solid fill.
constexpr std::int32_t kSolidFill = 17;

struct LineRecord
{
    double x0, y0, x1, y1;
    std::int32_t page;
    std::int32_t lineType; ///< the spreadsheet document's orientation: LineOrientation
    double width;          ///< the spreadsheet document's width class
    std::int32_t color;
    std::int32_t kind;
};

namespace LineOrientation
{
constexpr std::int32_t Other = 0;
constexpr std::int32_t Horizontal = 2;
constexpr std::int32_t Vertical = 3;
} // namespace LineOrientation

struct OvalRecord
{
    double left, top, right, bottom;
    std::int32_t page;
    std::int32_t lineType;
    double lineWidth;
    std::int32_t lineColor;
    std::int32_t fillMode; ///< "BGMode"; 0 is no fill
    std::int32_t secondFillColor;
    std::int32_t fillColor;
    std::int32_t kind;
    std::int32_t padding;
};

/// Left, top, right, bottom.
enum RecordSide
{
    kLeftSide,
    kTopSide,
    kRightSide,
    kBottomSide
};

/// A rectangle; also a text's, a table's, a table line's or a cell's area, and the spreadsheet document's frame item.
struct RectRecord
{
    double left, top, right, bottom;
    std::int32_t page;
    std::int32_t sideLineType[4];
    std::int32_t padding1;
    double sideWidth[4]; ///< the spreadsheet document's width classes
    std::int32_t fillType;
    std::int32_t sideColor[4];
    std::int32_t secondFillColor;
    std::int32_t fillColor;
    std::int32_t padding2;
    double cellSpacing[4]; ///< left, bottom, right, top
    std::int32_t verticalSpan;
    std::int32_t tableCell; ///< the cell flag, or the continuation of a cell merged from above
    std::int32_t tableValue;
    std::int32_t tableRow; ///< the row flag, or the continuation of a cell merged from the left
    std::int32_t kind;
    std::int32_t padding3;
};

struct PictureRecord
{
    double left, top, right, bottom;
    double scale;
    std::int32_t page;
    std::int32_t dataColumn, dataRow; ///< the cell of a data-only spreadsheet
    std::int32_t frameLineType;
    double frameWidth;
    std::int32_t frameColor;
    std::int32_t padding1;
    CRecordText path; ///< the picture file's full path
    std::int32_t kind;
    std::int32_t sourceSizeFlag;  ///< placed by "Picture/OrgSizeSCM"
    std::int32_t pictureRectFlag; ///< placed by "Picture/Rect.SCM"
    std::int32_t padding2;
};

/// One paragraph, or the text of a spreadsheet cell.
struct TextItem
{
    double left, top, right, bottom;
    std::int32_t page;
    std::int32_t verticalAlignment;   ///< TextAlignment::Top, Middle, Bottom
    std::int32_t horizontalAlignment; ///< TextAlignment::Left, Centre, Right, Justified
    std::int32_t rotation;            ///< degrees
    double fontSize;                  ///< points
    std::int32_t charset;
    std::int32_t fillType;
    std::int32_t numberFormatId; ///< filled by the spreadsheet document
    std::int32_t fontColor;
    std::int32_t fillColor;
    std::int32_t secondFillColor;
    std::int32_t bold, italic, underline, strikeOut;
    std::int32_t wrap;
    std::int32_t padding1;
    CRecordText numberFormat;
    CRecordText value;
    CRecordText fontFace;
    std::int32_t dataColumn, dataRow; ///< the cell of a data-only spreadsheet
    std::int32_t flag;
    std::int32_t padding2;
    double lineSpacing;
    std::int32_t autoLineSpacing;
    std::int32_t padding3;
    double lineHeight;
};

namespace TextAlignment
{
constexpr std::int32_t Top = 0;
constexpr std::int32_t Middle = 1;
constexpr std::int32_t Bottom = 2;

constexpr std::int32_t Left = 1;
constexpr std::int32_t Centre = 2;
constexpr std::int32_t Right = 3;
constexpr std::int32_t Justified = 5;
} // namespace TextAlignment

inline void InitLineRecord(LineRecord& record)
{
    record = {};
    record.kind = RecordKind::Line;
}

inline void InitOvalRecord(OvalRecord& record)
{
    record = {};
    record.kind = RecordKind::Oval;
}

inline void InitRectRecord(RectRecord& record)
{
    record = {};
    record.kind = RecordKind::Rect;
}

inline void InitPictureRecord(PictureRecord& record)
{
    record = {};
    record.scale = 1.0;
    record.kind = RecordKind::Picture;
}

inline void InitTextItem(TextItem& item)
{
    item = {};
    item.flag = 1;
}

// The readers of these records count bytes.
#define RAVORA_RECORD_FIELD(record, field, offset) static_assert(offsetof(record, field) == (offset))

static_assert(std::is_standard_layout_v<CRecordText> && sizeof(CRecordText) == 8);

static_assert(sizeof(LineRecord) == 56);
RAVORA_RECORD_FIELD(LineRecord, x0, 0);
RAVORA_RECORD_FIELD(LineRecord, y0, 8);
RAVORA_RECORD_FIELD(LineRecord, x1, 16);
RAVORA_RECORD_FIELD(LineRecord, y1, 24);
RAVORA_RECORD_FIELD(LineRecord, page, 32);
RAVORA_RECORD_FIELD(LineRecord, lineType, 36);
RAVORA_RECORD_FIELD(LineRecord, width, 40);
RAVORA_RECORD_FIELD(LineRecord, color, 48);
RAVORA_RECORD_FIELD(LineRecord, kind, 52);

static_assert(sizeof(OvalRecord) == 72);
RAVORA_RECORD_FIELD(OvalRecord, left, 0);
RAVORA_RECORD_FIELD(OvalRecord, top, 8);
RAVORA_RECORD_FIELD(OvalRecord, right, 16);
RAVORA_RECORD_FIELD(OvalRecord, bottom, 24);
RAVORA_RECORD_FIELD(OvalRecord, page, 32);
RAVORA_RECORD_FIELD(OvalRecord, lineType, 36);
RAVORA_RECORD_FIELD(OvalRecord, lineWidth, 40);
RAVORA_RECORD_FIELD(OvalRecord, lineColor, 48);
RAVORA_RECORD_FIELD(OvalRecord, fillMode, 52);
RAVORA_RECORD_FIELD(OvalRecord, secondFillColor, 56);
RAVORA_RECORD_FIELD(OvalRecord, fillColor, 60);
RAVORA_RECORD_FIELD(OvalRecord, kind, 64);

static_assert(sizeof(RectRecord) == 176);
RAVORA_RECORD_FIELD(RectRecord, left, 0);
RAVORA_RECORD_FIELD(RectRecord, top, 8);
RAVORA_RECORD_FIELD(RectRecord, right, 16);
RAVORA_RECORD_FIELD(RectRecord, bottom, 24);
RAVORA_RECORD_FIELD(RectRecord, page, 32);
RAVORA_RECORD_FIELD(RectRecord, sideLineType, 36);
RAVORA_RECORD_FIELD(RectRecord, sideWidth, 56);
RAVORA_RECORD_FIELD(RectRecord, fillType, 88);
RAVORA_RECORD_FIELD(RectRecord, sideColor, 92);
RAVORA_RECORD_FIELD(RectRecord, secondFillColor, 108);
RAVORA_RECORD_FIELD(RectRecord, fillColor, 112);
RAVORA_RECORD_FIELD(RectRecord, cellSpacing, 120);
RAVORA_RECORD_FIELD(RectRecord, verticalSpan, 152);
RAVORA_RECORD_FIELD(RectRecord, tableCell, 156);
RAVORA_RECORD_FIELD(RectRecord, tableValue, 160);
RAVORA_RECORD_FIELD(RectRecord, tableRow, 164);
RAVORA_RECORD_FIELD(RectRecord, kind, 168);

static_assert(sizeof(PictureRecord) == 96);
RAVORA_RECORD_FIELD(PictureRecord, left, 0);
RAVORA_RECORD_FIELD(PictureRecord, top, 8);
RAVORA_RECORD_FIELD(PictureRecord, right, 16);
RAVORA_RECORD_FIELD(PictureRecord, bottom, 24);
RAVORA_RECORD_FIELD(PictureRecord, scale, 32);
RAVORA_RECORD_FIELD(PictureRecord, page, 40);
RAVORA_RECORD_FIELD(PictureRecord, dataColumn, 44);
RAVORA_RECORD_FIELD(PictureRecord, dataRow, 48);
RAVORA_RECORD_FIELD(PictureRecord, frameLineType, 52);
RAVORA_RECORD_FIELD(PictureRecord, frameWidth, 56);
RAVORA_RECORD_FIELD(PictureRecord, frameColor, 64);
RAVORA_RECORD_FIELD(PictureRecord, path, 72);
RAVORA_RECORD_FIELD(PictureRecord, kind, 80);
RAVORA_RECORD_FIELD(PictureRecord, sourceSizeFlag, 84);
RAVORA_RECORD_FIELD(PictureRecord, pictureRectFlag, 88);

static_assert(sizeof(TextItem) == 168);
RAVORA_RECORD_FIELD(TextItem, left, 0);
RAVORA_RECORD_FIELD(TextItem, top, 8);
RAVORA_RECORD_FIELD(TextItem, right, 16);
RAVORA_RECORD_FIELD(TextItem, bottom, 24);
RAVORA_RECORD_FIELD(TextItem, page, 32);
RAVORA_RECORD_FIELD(TextItem, verticalAlignment, 36);
RAVORA_RECORD_FIELD(TextItem, horizontalAlignment, 40);
RAVORA_RECORD_FIELD(TextItem, rotation, 44);
RAVORA_RECORD_FIELD(TextItem, fontSize, 48);
RAVORA_RECORD_FIELD(TextItem, charset, 56);
RAVORA_RECORD_FIELD(TextItem, fillType, 60);
RAVORA_RECORD_FIELD(TextItem, numberFormatId, 64);
RAVORA_RECORD_FIELD(TextItem, fontColor, 68);
RAVORA_RECORD_FIELD(TextItem, fillColor, 72);
RAVORA_RECORD_FIELD(TextItem, secondFillColor, 76);
RAVORA_RECORD_FIELD(TextItem, bold, 80);
RAVORA_RECORD_FIELD(TextItem, italic, 84);
RAVORA_RECORD_FIELD(TextItem, underline, 88);
RAVORA_RECORD_FIELD(TextItem, strikeOut, 92);
RAVORA_RECORD_FIELD(TextItem, wrap, 96);
RAVORA_RECORD_FIELD(TextItem, numberFormat, 104);
RAVORA_RECORD_FIELD(TextItem, value, 112);
RAVORA_RECORD_FIELD(TextItem, fontFace, 120);
RAVORA_RECORD_FIELD(TextItem, dataColumn, 128);
RAVORA_RECORD_FIELD(TextItem, dataRow, 132);
RAVORA_RECORD_FIELD(TextItem, flag, 136);
RAVORA_RECORD_FIELD(TextItem, lineSpacing, 144);
RAVORA_RECORD_FIELD(TextItem, autoLineSpacing, 152);
RAVORA_RECORD_FIELD(TextItem, lineHeight, 160);

#undef RAVORA_RECORD_FIELD
