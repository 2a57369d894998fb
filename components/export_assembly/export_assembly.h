// The export assembly "vornik.Ravora23.Export.x64.dll": its records and its entry points.
//
// The records are a wire format: the assembly reads them by offset, so every field, its width and its padding are
// fixed. Strings are NUL-terminated UTF-16, owned by the caller and read only during the call. Coordinates are
// 1/1000 mm in presentations; in documents, tables, rows and cells are in 1/1000 mm and everything else in mm.
#pragma once

#include "platform/com.h"

#include <cstddef>

/// A rectangle with four frame sides, a fill and, in tables, the cell's paddings and spans.
struct RectRecord
{
    double left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t page = 0;
    std::int32_t leftLineType = 0, topLineType = 0, rightLineType = 0, bottomLineType = 0;
    std::int32_t padding1 = 0;
    double leftWidth = 0, topWidth = 0, rightWidth = 0, bottomWidth = 0;
    std::int32_t fillType = 0;
    COLORREF leftColor = 0, topColor = 0, rightColor = 0, bottomColor = 0;
    COLORREF fillColor2 = 0;
    COLORREF fillColor = 0;
    std::int32_t padding2 = 0;
    double leftSpacing = 0, bottomSpacing = 0, rightSpacing = 0, topSpacing = 0;
    std::int32_t verticalSpan = 0;
    std::int32_t continuesVertically = 0;
    std::int32_t horizontalSpan = 0;
    std::int32_t continuesHorizontally = 0;
    std::int32_t kind = 3;
    std::int32_t padding3 = 0;
};

struct LineRecord
{
    double startX = 0, startY = 0, endX = 0, endY = 0;
    std::int32_t page = 0;
    std::int32_t lineType = 0; ///< 1 dotted, 2 dashed, anything else solid
    double width = 0;
    COLORREF color = 0;
    std::int32_t kind = 4;
};

struct OvalRecord
{
    double left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t page = 0;
    std::int32_t lineType = 0;
    double lineWidth = 0;
    COLORREF lineColor = 0;
    std::int32_t fillType = 0; ///< 0 is no fill
    COLORREF fillColor2 = 0;
    COLORREF fillColor = 0;
    std::int32_t kind = 5;
    std::int32_t padding = 0;
};

struct PictureRecord
{
    double left = 0, top = 0, right = 0, bottom = 0;
    double scale = 1.0;
    std::int32_t page = 0;
    std::int32_t reserved1 = 0, reserved2 = 0;
    std::int32_t frameLineType = 0;
    double frameWidth = 0;
    COLORREF frameColor = 0;
    std::int32_t padding1 = 0;
    LPCWSTR path = nullptr;
    std::int32_t kind = 2;
    std::int32_t originalSize = 0; ///< placed by "Picture/OrgSizeSCM"
    std::int32_t pictureRect = 0;  ///< placed by "Picture/Rect.SCM"
    std::int32_t padding2 = 0;
};

/// One paragraph, or the content of a cell.
struct TextItem
{
    double left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t reserved1 = 0;
    std::int32_t verticalAlignment = 0;   ///< 0 top, 1 middle, 2 bottom
    std::int32_t horizontalAlignment = 0; ///< 1 left, 2 centre, 3 right, 5 justified
    std::int32_t rotation = 0;            ///< degrees, counter-clockwise
    double fontSize = 0;                  ///< points
    std::int32_t charSet = 0;
    std::int32_t fillType = 0; ///< 17 when the text has a background
    std::int32_t reserved2 = 0;
    COLORREF color = 0;
    COLORREF fillColor = 0;
    COLORREF fillColor2 = 0;
    std::int32_t bold = 0, italic = 0, underline = 0, strikeOut = 0;
    std::int32_t wrap = 0;
    std::int32_t padding1 = 0;
    LPCWSTR reserved3 = u"";
    LPCWSTR text = u"";
    LPCWSTR faceName = u"";
    std::int64_t reserved4 = 0;
    std::int32_t flag = 1;
    std::int32_t padding2 = 0;
    double lineSpacing = 0;
    std::int32_t autoLineSpacing = 0;
    std::int32_t padding3 = 0;
    double lineHeight = 0; ///< the font size plus 1.5 points, scaled
};

static_assert(sizeof(RectRecord) == 176 && offsetof(RectRecord, fillType) == 88 &&
              offsetof(RectRecord, fillColor) == 112 && offsetof(RectRecord, leftSpacing) == 120 &&
              offsetof(RectRecord, kind) == 168);
static_assert(sizeof(LineRecord) == 56 && offsetof(LineRecord, width) == 40 && offsetof(LineRecord, kind) == 52);
static_assert(sizeof(OvalRecord) == 72 && offsetof(OvalRecord, lineWidth) == 40 && offsetof(OvalRecord, kind) == 64);
static_assert(sizeof(PictureRecord) == 96 && offsetof(PictureRecord, frameWidth) == 56 &&
              offsetof(PictureRecord, path) == 72 && offsetof(PictureRecord, pictureRect) == 88);
static_assert(sizeof(TextItem) == 168 && offsetof(TextItem, fontSize) == 48 && offsetof(TextItem, color) == 68 &&
              offsetof(TextItem, text) == 112 && offsetof(TextItem, flag) == 136 &&
              offsetof(TextItem, lineHeight) == 160);

/// The fill type of plain shading: cells, striped rows, texts with a background.
constexpr std::int32_t kSolidShading = 17;

/// The engine's fill types that are gradients, with the second colour at their end.
constexpr bool IsGradientFill(std::int32_t fillType)
{
    return fillType == 2 || fillType == 3;
}

namespace AssemblyFile
{
inline constexpr CStringView Assembly = u"vornik.Ravora23.Export.x64.dll";
inline constexpr CStringView OpenXml = u"DocumentFormat.OpenXml.dll";
} // namespace AssemblyFile

/// The entry points. Every one but the job openers takes the job first; a job handle of 1 or more is valid. The
/// save calls answer 0 when the file could not be written.
extern "C"
{
    // Presentations.
    using JobOpenPPFn = std::int32_t(std::int32_t trace);
    using JobClosePPFn = void(std::int32_t job);
    using CreatePresentationFn = std::int32_t(std::int32_t job, LPCWSTR path);
    using SavePresentationFn = std::int32_t(std::int32_t job);
    using AddNewSlideFn = std::int32_t(std::int32_t job, std::int32_t width, std::int32_t height,
                                       std::int32_t animation);
    using PPAddRectFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using PPAddOvalFn = std::int32_t(std::int32_t job, const OvalRecord* oval);
    using PPAddLineFn = std::int32_t(std::int32_t job, const LineRecord* line);
    using PPAddTextAreaFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using PPAddParagraphToTextAreaFn = std::int32_t(std::int32_t job, std::int32_t area, const TextItem* item);
    using PPSaveTextAreaFn = std::int32_t(std::int32_t job, std::int32_t area);
    using PPAddImageFn = std::int32_t(std::int32_t job, const PictureRecord* picture);
    using PPAddTableFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using PPAddRowFn = std::int32_t(std::int32_t job, std::int32_t table, const RectRecord* rect);
    using PPSaveTableFn = std::int32_t(std::int32_t job, std::int32_t table);
    using PPAddCellFn = std::int32_t(std::int32_t job, std::int32_t table, const RectRecord* rect);
    using PPAddDummyToCellFn = std::int32_t(std::int32_t job);
    using PPSetGridFn = std::int32_t(std::int32_t job, std::int32_t table, std::int32_t count, const double* edges);
    using PPAddTextToCellFn = std::int32_t(std::int32_t job, const TextItem* item);
    using PPAddImageToCellFn = std::int32_t(std::int32_t job, const PictureRecord* picture);
    using PPSetProgressManagerFn = std::int32_t(std::int32_t job, IUnknown* sink);

    // Documents.
    using JobOpenFn = std::int32_t(std::int32_t trace);
    using JobCloseFn = void(std::int32_t job);
    using CreateDocumentFn = std::int32_t(std::int32_t job, LPCWSTR path);
    using SetProgressManagerFn = void(std::int32_t job, IUnknown* sink);
    using SaveDocumentFn = std::int32_t(std::int32_t job);
    using AddLineFn = void(std::int32_t job, const LineRecord* line);
    using AddRectFn = void(std::int32_t job, const RectRecord* rect);
    using AddImageFn = void(std::int32_t job, const PictureRecord* picture);
    using AddOvalFn = void(std::int32_t job, const OvalRecord* oval);
    using AddTextAreaFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using AddParagraphToTextAreaFn = void(std::int32_t job, std::int32_t area, const TextItem* item);
    using SaveTextAreaFn = void(std::int32_t job, std::int32_t area);
    using AddPagePropertiesFn = void(std::int32_t job, std::int32_t orientation, std::int32_t heightTwips,
                                     std::int32_t widthTwips, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t page);
    using AddTableFn = std::int32_t(std::int32_t job, std::int32_t continuation, std::int32_t floating, LPCWSTR name,
                                    const RectRecord* rect, std::int32_t* secondHandle);
    using AddRowFn = void(std::int32_t job, std::int32_t table, std::int32_t exactHeight, const RectRecord* rect);
    using SaveTableFn = void(std::int32_t job, std::int32_t table);
    using AddCellFn = void(std::int32_t job, std::int32_t table, const RectRecord* rect);
    using AddLinePropertyFn = void(std::int32_t job, LPCWSTR text, double spacing);
    using WriteLinePropertiesFn = void(std::int32_t job, const TextItem* item);
    using AddTextToCellFn = void(std::int32_t job, const TextItem* item);
    using AddImageToCellFn = void(std::int32_t job, const PictureRecord* picture);
    using AddRtfTextFn = void(std::int32_t job, LPCWSTR path, const RectRecord* rect);
    using AddRtfTextToCellFn = void(std::int32_t job, LPCWSTR path, bool inCell);
    using AddDummyToCellFn = void(std::int32_t job);
    using SetScalingFactorsFn = void(std::int32_t job, double widthPercent, double heightPercent);
    using SetGridFn = void(std::int32_t job, std::int32_t table, std::int32_t count, const double* edges);
    using SavePageFn = void(std::int32_t job, std::int32_t nextPage);
}
