/*
 * Turns paragraphs and their runs into WordprocessingML on the writer it is given, keeping no
 * state of its own. WriteParagraph writes the paragraph's properties, then for each run its
 * picture, its formatting and its text. Links and pictures go through callbacks, because
 * relationships and drawings belong to the document and not to the text.
 */
#include "components/export_assembly/docx_text.h"

#include <cmath>

namespace
{
// Font sizes are counted in half points, so these bounds are 1 and 1638 points.
constexpr int kSmallestHalfPoints = 2;
constexpr int kLargestHalfPoints = 3276;

std::string_view JustificationOf(HorizontalAlignment alignment)
{
    switch (alignment)
    {
    case HorizontalAlignment::Center:
        return "center";
    case HorizontalAlignment::Right:
        return "right";
    case HorizontalAlignment::Justified:
        return "both";
    default:
        return "left";
    }
}

// With the "auto" rule, line spacing is counted in 240ths of a line, so 240 is single spacing.
void WriteTightSpacing(CXmlWriter& xml)
{
    xml.Element("w:spacing")
        .Attribute("w:before", 0)
        .Attribute("w:after", 0)
        .Attribute("w:line", 240)
        .Attribute("w:lineRule", "auto");
}
} // namespace

// The elements follow the schema's order, in which w:u comes after the sizes and not beside bold
// and italic.
void WriteRunProperties(CXmlWriter& xml, const CRunFormat& format, double characterSpacing)
{
    auto properties = xml.Element("w:rPr");
    xml.Element("w:rFonts")
        .Attribute("w:ascii", format.face)
        .Attribute("w:hAnsi", format.face)
        .Attribute("w:eastAsia", format.face)
        .Attribute("w:cs", format.face);
    if (format.bold)
        xml.Element("w:b");
    if (format.italic)
        xml.Element("w:i");
    if (format.strikeOut)
        xml.Element("w:strike");
    xml.Element("w:color").Attribute("w:val", ToHexColor(format.color));
    // Points become twentieths: 1.5 gives 30. Zero and non-finite spacing write nothing, which
    // also keeps NaN away from the cast.
    if (std::isfinite(characterSpacing) && characterSpacing != 0)
        xml.Element("w:spacing")
            .Attribute("w:val", static_cast<int>(std::clamp(characterSpacing * 20, -31680.0, 31680.0)));
    // A size of 10.5 gives 21; a size of 0 is raised to 2.
    const int halfPoints =
        std::clamp(static_cast<int>(std::lround(format.size * 2)), kSmallestHalfPoints, kLargestHalfPoints);
    xml.Element("w:sz").Attribute("w:val", halfPoints);
    xml.Element("w:szCs").Attribute("w:val", halfPoints);
    if (format.underline)
        xml.Element("w:u").Attribute("w:val", "single");
}

void WriteRunText(CXmlWriter& xml, std::u16string_view text)
{
    // "ab\n\tc" gives the text "ab", a w:br, a w:tab and the text "c"; the empty piece between the
    // two marks is skipped. Without a further mark, substr takes all that is left.
    while (!text.empty())
    {
        const std::size_t end = text.find_first_of(u"\n\t");
        const std::u16string_view piece = text.substr(0, end);
        if (!piece.empty())
            xml.Element("w:t").Attribute("xml:space", "preserve").Text(piece);
        if (end == std::u16string_view::npos)
            return;
        xml.Element(text[end] == u'\n' ? "w:br" : "w:tab");
        text.remove_prefix(end + 1);
    }
}

void WriteParagraph(CXmlWriter& xml, const CParagraph& paragraph, const LinkRelater& relateLink,
                    const PictureWriter& writePicture)
{
    auto element = xml.Element("w:p");
    {
        auto properties = xml.Element("w:pPr");
        WriteTightSpacing(xml);
        xml.Element("w:jc").Attribute("w:val", JustificationOf(paragraph.alignment));
        WriteRunProperties(xml, paragraph.endFormat);
    }
    for (const CRun& run : paragraph.runs)
    {
        // A run may have both a picture and text; the picture gets a w:r of its own, closed before
        // the text's begins.
        if (run.picture)
        {
            auto runElement = xml.Element("w:r");
            writePicture(*run.picture);
        }
        // Comes before the link is related, so a run without text asks for no relationship.
        if (run.text.empty())
            continue;
        const bool isLinked = !run.link.empty();
        // Opened by Start and closed by the End below, because a scoped element could not span the
        // run conditionally.
        if (isLinked)
            xml.Start("w:hyperlink").Attribute("r:id", relateLink(run.link));
        {
            auto runElement = xml.Element("w:r");
            WriteRunProperties(xml, run.format, run.characterSpacing);
            WriteRunText(xml, run.text);
        }
        if (isLinked)
            xml.End();
    }
}

void WriteCollapsedParagraphProperties(CXmlWriter& xml)
{
    // An exact line of 20 twips is one point high, and the mark is shrunk to one point to match.
    xml.Element("w:spacing")
        .Attribute("w:before", 0)
        .Attribute("w:after", 0)
        .Attribute("w:line", 20)
        .Attribute("w:lineRule", "exact");
    auto mark = xml.Element("w:rPr");
    xml.Element("w:sz").Attribute("w:val", kSmallestHalfPoints);
}

void WriteEmptyParagraph(CXmlWriter& xml)
{
    auto element = xml.Element("w:p");
    auto properties = xml.Element("w:pPr");
    WriteCollapsedParagraphProperties(xml);
}
