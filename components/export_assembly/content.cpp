/*
 * Translates the numeric fields and texts of the export records into the lengths, colours, fills,
 * outlines and paragraphs that the document writers use. Lengths are clamped and unknown codes
 * fall to a default, so a damaged record still gives a value that can be written. Text runs from
 * ParagraphFromItem through AppendMarkedUpText, which first unifies the line ends and then cuts
 * hyperlink markup into runs. The functions keep no state between calls.
 */
#include "components/export_assembly/content.h"

#include "platform/web_addresses.h"

#include <cmath>

namespace
{
/// Far beyond any page, and far inside what a 32-bit field of the readers holds.
constexpr double kLargestEmu = 2'000'000'000.0;

Emu SaturatedEmu(double emu)
{
    // This test has to come before the rounding, because llround has no defined result for a NaN.
    // An infinity also gives 0, not the limit.
    if (!std::isfinite(emu))
        return 0;
    return static_cast<Emu>(std::llround(std::clamp(emu, -kLargestEmu, kLargestEmu)));
}

constexpr std::u16string_view kLinkStart = u"<!--begin:hyperlink=\"";
constexpr std::u16string_view kLinkAddressEnd = u"\"-->";
constexpr std::u16string_view kLinkEnd = u"<!--end:hyperlink-->";

/// Texts from outside end their lines in CR LF, CR or LF alike; each is one line feed.
std::u16string WithLineFeeds(std::u16string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // A CR in front of an LF adds nothing, since the LF is copied in the next round: a, CR,
        // LF, b, CR, c becomes a, LF, b, LF, c.
        if (text[i] != u'\r')
            result += text[i];
        else if (i + 1 == text.size() || text[i + 1] != u'\n')
            result += u'\n';
    }
    return result;
}
} // namespace

Emu MmToEmu(double mm)
{
    return SaturatedEmu(mm * static_cast<double>(kEmuPerMm));
}

Emu ScmToEmu(double scm)
{
    return SaturatedEmu(scm * static_cast<double>(kEmuPerMm) / 1000.0);
}

std::int64_t MmToTwips(double mm)
{
    // The clamp to 100 metres keeps the product far inside 64 bits; 25.4 mm give 1440 twips.
    return std::isfinite(mm) ? std::llround(std::clamp(mm, -1e5, 1e5) * 1440 / 25.4) : 0;
}

std::int64_t ScmToTwips(double scm)
{
    // The helper's rounding and limit serve for twips too: 25,400 units, which are one inch, give
    // 1440.
    return SaturatedEmu(scm * 1440.0 / 25400.0);
}

std::string ToHexColor(COLORREF color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex(6, '0');
    const int channels[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (std::size_t i = 0; i < 3; ++i)
    {
        // The high half of the channel comes first: a red of 200 is 0xC8 and gives "C8".
        hex[2 * i] = kDigits[channels[i] >> 4];
        hex[2 * i + 1] = kDigits[channels[i] & 0xF];
    }
    return hex;
}

CFill CFill::FromRecord(std::int32_t fillType, COLORREF color, COLORREF endColor)
{
    if (fillType == 0)
        return {};
    if (IsGradientFill(fillType))
        return {Kind::Gradient, color, endColor, fillType == 3};
    // The end colour repeats the first, so either field holds the one colour of a solid fill.
    return {Kind::Solid, color, color};
}

COutline::Dash COutline::DashOf(std::int32_t lineType)
{
    switch (lineType)
    {
    case 1:
        return Dash::Dotted;
    case 2:
        return Dash::Dashed;
    default:
        return Dash::Solid;
    }
}

// Runs without text or picture do not count, and a paragraph without runs is empty too.
bool CParagraph::IsEmpty() const
{
    return std::ranges::all_of(runs, [](const CRun& run) { return run.text.empty() && !run.picture; });
}

HorizontalAlignment AlignmentFromRecord(std::int32_t alignment)
{
    switch (alignment)
    {
    case 2:
        return HorizontalAlignment::Center;
    case 3:
        return HorizontalAlignment::Right;
    case 5:
        return HorizontalAlignment::Justified;
    default:
        return HorizontalAlignment::Left;
    }
}

VerticalAlignment VerticalAlignmentFromRecord(std::int32_t alignment)
{
    switch (alignment)
    {
    case 1:
        return VerticalAlignment::Middle;
    case 2:
        return VerticalAlignment::Bottom;
    default:
        return VerticalAlignment::Top;
    }
}

CRunFormat FormatFromItem(const TextItem& item)
{
    CRunFormat format;
    if (!item.fontFace.empty())
        format.face = item.fontFace.View();
    // A size that is no positive number keeps the default of 10 points. Others are held between 1
    // and 1000, so 0.4 becomes 1.
    if (std::isfinite(item.fontSize) && item.fontSize > 0)
        format.size = std::clamp(item.fontSize, 1.0, 1000.0);
    format.color = ColorOf(item.fontColor);
    // Exactly 1 switches a style on; any other number in the record leaves it off.
    format.bold = item.bold == 1;
    format.italic = item.italic == 1;
    format.underline = item.underline == 1;
    format.strikeOut = item.strikeOut == 1;
    return format;
}

void AppendMarkedUpText(CParagraph& paragraph, std::u16string_view text, const CRunFormat& format)
{
    const std::u16string lines = WithLineFeeds(text);
    // The view now points into the converted copy, which has to live until the loop ends because
    // all later slices are taken from it.
    text = lines;
    while (!text.empty())
    {
        const std::size_t start = text.find(kLinkStart);
        const std::size_t addressEnd =
            start == std::u16string_view::npos ? start : text.find(kLinkAddressEnd, start + kLinkStart.size());
        // A miss in any of the three searches is handed on as npos, so the one test below covers
        // them all. Markup that is not complete stays in the text as it stands, together with
        // everything after it.
        const std::size_t end = addressEnd == std::u16string_view::npos ? addressEnd : text.find(kLinkEnd, addressEnd);
        if (end == std::u16string_view::npos)
        {
            paragraph.runs.push_back({std::u16string(text), format});
            return;
        }
        if (start > 0)
            paragraph.runs.push_back({std::u16string(text.substr(0, start)), format});
        const std::size_t linkTextStart = addressEnd + kLinkAddressEnd.size();
        const std::u16string_view address =
            text.substr(start + kLinkStart.size(), addressEnd - start - kLinkStart.size());
        // The link leads where the other kinds lead it: over HTTP where the address lacks its own scheme.
        paragraph.runs.push_back({std::u16string(text.substr(linkTextStart, end - linkTextStart)), format,
                                  address.empty() ? std::u16string() : GetWebAddressTarget(address)});
        // Everything up to and including the end mark is used up, so each round shortens the text.
        // "See ", a link and "." give three runs, the middle one linked.
        text.remove_prefix(end + kLinkEnd.size());
    }
}

CParagraph ParagraphFromItem(const TextItem& item)
{
    CParagraph paragraph;
    paragraph.alignment = AlignmentFromRecord(item.horizontalAlignment);
    paragraph.endFormat = FormatFromItem(item);
    AppendMarkedUpText(paragraph, item.value.View(), paragraph.endFormat);
    return paragraph;
}

void CTextArea::Add(const TextItem& item)
{
    // The first item decides the rotation of the whole box; later items only add paragraphs.
    if (paragraphs.empty())
        rotation = item.rotation;
    paragraphs.push_back(ParagraphFromItem(item));
}

std::vector<CSide> SidesOfRecord(const RectRecord& rect, double emuPerUnit)
{
    const auto side = [emuPerUnit](double width, std::int32_t lineType, COLORREF color)
    {
        CSide result;
        result.present = std::isfinite(width) && width > 0;
        // A very thin side could round to 0, which means no line, so a side that is present is at
        // least 1 EMU wide.
        result.outline = {result.present ? std::max<Emu>(1, SaturatedEmu(width * emuPerUnit)) : 0, color & 0xFFFFFF,
                          COutline::DashOf(lineType)};
        return result;
    };
    return {side(rect.sideWidth[kLeftSide], rect.sideLineType[kLeftSide], rect.sideColor[kLeftSide]),
            side(rect.sideWidth[kTopSide], rect.sideLineType[kTopSide], rect.sideColor[kTopSide]),
            side(rect.sideWidth[kRightSide], rect.sideLineType[kRightSide], rect.sideColor[kRightSide]),
            side(rect.sideWidth[kBottomSide], rect.sideLineType[kBottomSide], rect.sideColor[kBottomSide])};
}
