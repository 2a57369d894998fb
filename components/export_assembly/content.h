// What the records describe, in the terms that both document formats share: fills, outlines, runs and paragraphs.
#pragma once

#include "components/export_assembly/export_assembly.h"

#include <optional>
#include <string>
#include <vector>

/// English Metric Units, the length of DrawingML: 36,000 to the millimetre.
using Emu = std::int64_t;

constexpr Emu kEmuPerMm = 36000;
constexpr Emu kEmuPerPoint = 12700;

/// Lengths are saturated, so that no record can make a number that a reader refuses.
Emu MmToEmu(double mm);
Emu ScmToEmu(double scm);
std::int64_t ScmToTwips(double scm);
std::int64_t MmToTwips(double mm);

/// A record's colour field as a Windows RGB value; bits above the colour are ignored.
constexpr COLORREF ColorOf(std::int32_t value)
{
    return static_cast<COLORREF>(value) & 0xFFFFFF;
}

/// "RRGGBB" of a Windows RGB value; bits above the colour are ignored.
std::string ToHexColor(COLORREF color);

struct CFill
{
    enum class Kind
    {
        None,
        Solid,
        Gradient
    };

    Kind kind = Kind::None;
    COLORREF color = 0, endColor = 0;
    bool vertical = false;

    /// From the engine's fill type: 0 none, a gradient, or anything else solid.
    static CFill FromRecord(std::int32_t fillType, COLORREF color, COLORREF endColor);
};

struct COutline
{
    enum class Dash
    {
        Solid,
        Dotted,
        Dashed
    };

    Emu width = 0; ///< 0 is no line
    COLORREF color = 0;
    Dash dash = Dash::Solid;

    bool IsVisible() const { return width > 0; }

    /// The engine's line types: 1 dotted, 2 dashed.
    static Dash DashOf(std::int32_t lineType);
};

enum class HorizontalAlignment
{
    Left,
    Center,
    Right,
    Justified
};

enum class VerticalAlignment
{
    Top,
    Middle,
    Bottom
};

struct CRunFormat
{
    std::u16string face = u"Arial";
    double size = 10; ///< points
    COLORREF color = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;

    bool operator==(const CRunFormat&) const = default;
};

/// A picture that stands in a line of text, as large as its extent.
struct CInlinePicture
{
    CByteArray bytes; ///< of a PNG, JPEG, BMP or GIF file
    Emu width = 0, height = 0;
};

/// A piece of text in one format, or a picture. Line feeds in a text are line breaks, tabs are tabs.
struct CRun
{
    std::u16string text;
    CRunFormat format;
    std::u16string link;         ///< a hyperlink's address, or empty
    double characterSpacing = 0; ///< points
    std::optional<CInlinePicture> picture = {};
};

struct CParagraph
{
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    std::vector<CRun> runs;
    CRunFormat endFormat; ///< of the paragraph mark, which gives an empty paragraph its height

    bool IsEmpty() const;
};

HorizontalAlignment AlignmentFromRecord(std::int32_t alignment);
VerticalAlignment VerticalAlignmentFromRecord(std::int32_t alignment);

/// The paragraph of a text item. Hyperlink markup in the text becomes linked runs of its link text.
CParagraph ParagraphFromItem(const TextItem& item);

/// The format of a text item's runs.
CRunFormat FormatFromItem(const TextItem& item);

/// Splits hyperlink markup out of a text: runs of the format, the linked ones with their address. CR LF, CR and LF
/// each end a line.
void AppendMarkedUpText(CParagraph& paragraph, std::u16string_view text, const CRunFormat& format);

/// A text box: its rectangle record, with its frame and fill, and its paragraphs.
struct CTextArea
{
    RectRecord rect{};
    std::vector<CParagraph> paragraphs;
    int rotation = 0; ///< of the text object, which its paragraphs carry

    void Add(const TextItem& item);
};

/// The frame sides of a rectangle record, in the order left, top, right, bottom.
struct CSide
{
    COutline outline;
    bool present = false;
};

/// Sides of shapes and text areas: widths in mm (documents) or 1/1000 mm (presentations).
std::vector<CSide> SidesOfRecord(const RectRecord& rect, double emuPerUnit);
