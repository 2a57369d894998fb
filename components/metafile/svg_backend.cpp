/*
 * Turns drawing calls into SVG text, gathered in one buffer that goes to the sink when it reaches
 * 64 KiB and again at the end of a page. BeginPage opens the document, SetClip swaps the group
 * that clips what follows, the drawing calls append elements inside it, and EndPage closes both.
 * Clip areas and fill patterns are written as definitions just ahead of the element that refers to
 * them, under ids drawn from one counter. Text stays text where its characters are known and
 * otherwise becomes a filled path; measuring and outlines are left to the fonts object if there is
 * one.
 */
#include "components/metafile/svg_backend.h"

#include "components/metafile/hatch_lines.h"
#include "components/metafile/png_writer.h"
#include "platform/base64.h"
#include "platform/encoding.h"
#include "platform/text.h"
#include "platform/xml_text.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

/// A length with at most three decimals and no trailing zeros.
void AppendNumber(std::string& out, double value)
{
    // SVG has no notation for infinity or NaN, and one such number would spoil the whole
    // attribute.
    if (!std::isfinite(value))
        value = 0;
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, std::round(value * 1000) / 1000, std::chars_format::fixed, 3).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    // Three decimals are requested, so the zeros stop at the point at the latest: "100.000"
    // becomes "100." and then "100", keeping the zeros of the whole part.
    while (text.ends_with('0'))
        text.remove_suffix(1);
    if (text.ends_with('.'))
        text.remove_suffix(1);
    // A small negative value such as -0.0001 rounds to "-0.000" and arrives here as "-0".
    out += text == "-0" ? "0" : text;
}

std::string Color(COLORREF color)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    // Red goes first, as SVG expects, whatever the byte order inside COLORREF: red 255, green 128,
    // blue 0 gives "#ff8000".
    for (const int channel : {GetRValue(color), GetGValue(color), GetBValue(color)})
        text += {kDigits[channel >> 4], kDigits[channel & 0xF]};
    return text;
}

/// Letters of the scripts that run from right to left: Hebrew, Arabic, Syriac, Thaana, N'Ko and their kin, with
/// their presentation forms.
bool IsRightToLeft(char32_t point)
{
    return (point >= 0x0590 && point < 0x0900) || (point >= 0xFB1D && point < 0xFE00) ||
           (point >= 0xFE70 && point < 0xFF00) || (point >= 0x10800 && point < 0x11000) ||
           (point >= 0x1E800 && point < 0x1F000);
}

/// Letters that decide a line's direction for left to right: those of the other scripts.
bool IsLeftToRight(char32_t point)
{
    // 0xD7 and 0xF7 are the multiplication and division signs, not letters. Code points from
    // 0x2000 to 0x303F and from 0xFB1D up are not counted here, so they leave the direction open
    // unless IsRightToLeft claims them.
    return (point >= u'A' && point <= u'Z') || (point >= u'a' && point <= u'z') ||
           (point >= 0xC0 && point < 0x2000 && point != 0xD7 && point != 0xF7 && !IsRightToLeft(point)) ||
           (point >= 0x3040 && point < 0xFB1D);
}

/// Whether a line runs from right to left: whether a letter of such a script comes before any other letter.
bool RunsRightToLeft(CStringView text)
{
    // NextCodePoint moves the position on. Digits, spaces and punctuation match neither test and
    // are passed over, so "12" followed by a Hebrew letter answers true, while "12" alone answers
    // false.
    for (std::size_t position = 0; position < text.size();)
    {
        const char32_t point = NextCodePoint(text, position);
        if (IsRightToLeft(point) || IsLeftToRight(point))
            return IsRightToLeft(point);
    }
    return false;
}

std::string PathData(const CMetaPath& path)
{
    std::string d;
    const std::vector<CPointF>& points = path.GetPoints();
    std::size_t next = 0;
    const auto point = [&](const CPointF& at)
    {
        AppendNumber(d, at.x);
        d += ' ';
        AppendNumber(d, at.y);
    };
    // The points lie in one flat list that the operations consume in order: one for a move or a
    // line, three for a curve, none for a close. Move, Line, Close with (0, 0) and (10, 0) gives
    // "M0 0L10 0Z". The list must hold as many points as the operations need, since nothing checks
    // it here.
    for (const CMetaPath::Op op : path.GetOps())
    {
        switch (op)
        {
        case CMetaPath::Op::Move:
            d += 'M', point(points[next++]);
            break;
        case CMetaPath::Op::Line:
            d += 'L', point(points[next++]);
            break;
        case CMetaPath::Op::Curve:
            d += 'C', point(points[next]), d += ' ', point(points[next + 1]), d += ' ', point(points[next + 2]);
            next += 3;
            break;
        case CMetaPath::Op::Close:
            d += 'Z';
            break;
        }
    }
    return d;
}

std::string ImageData(const CMetaImage& image)
{
    std::string data;
    CBase64Coding::Encode(WritePng(image), data);
    return "data:image/png;base64," + data;
}

// Spill runs after a whole element has been appended, so a piece sent from there ends between
// elements, with just the svg element and perhaps the clip's group still open. Keep to this when
// adding an element: finish it first, then call Spill.
class CSvgBackend final : public IMetafileBackend
{
public:
    CSvgBackend(CSvgSink sink, ISvgFonts* fonts) : m_sink(std::move(sink)), m_pFonts(fonts) {}

    void BeginPage(double width, double height) override
    {
        std::string& out = m_buffer;
        out +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"";
        AppendNumber(out, width);
        out += "mm\" height=\"";
        AppendNumber(out, height);
        // The view box repeats the size in millimetres, so one user unit is one millimetre and
        // coordinates, widths and font sizes are written without scaling.
        out += "mm\" viewBox=\"0 0 ";
        AppendNumber(out, width);
        out += ' ';
        AppendNumber(out, height);
        out += "\">\n";
        m_bPageOpen = true;
    }

    void SetClip(std::span<const CMetaPath> clip) override
    {
        // A new clip replaces the old one. Without closing the old group first, the new one would
        // nest inside it and be narrowed by both. An empty list therefore just removes the clip.
        CloseGroups();
        if (clip.empty())
            return;
        // Each area clips the one before it, which makes them an intersection.
        std::string previous;
        for (const CMetaPath& area : clip)
        {
            // With two areas on a fresh counter, "c1" stands alone, "c2" refers to "c1", and the
            // group refers to "c2" only.
            const std::string id = NewId("c");
            m_buffer += "<clipPath id=\"" + id + "\"" +
                        (previous.empty() ? "" : " clip-path=\"url(#" + previous + ")\"") + "><path d=\"" +
                        PathData(area) + "\" clip-rule=\"" + (area.evenOdd ? "evenodd" : "nonzero") +
                        "\"/></clipPath>\n";
            previous = id;
        }
        m_buffer += "<g clip-path=\"url(#" + previous + ")\">\n";
        m_nOpenGroups = 1;
    }

    void Fill(const CMetaPath& path, const CFillStyle& style) override
    {
        // The pattern helpers append a definition to the buffer themselves, so the paint has to be
        // settled before the path's own tag is begun. A Pattern style without a picture falls back
        // to the plain colour.
        std::string paint = Color(style.color);
        if (style.kind == CFillStyle::Kind::Hatch)
            paint = "url(#" + HatchPattern(style) + ")";
        else if (style.kind == CFillStyle::Kind::Pattern && style.pattern)
            paint = "url(#" + ImagePattern(style) + ")";
        m_buffer += "<path d=\"" + PathData(path) + "\" fill=\"" + paint + "\"";
        if (path.evenOdd)
            m_buffer += " fill-rule=\"evenodd\"";
        // Full opacity is SVG's default and is left out. An alpha of 128 is written as 0.502, and
        // it applies to hatches and picture patterns too.
        if (style.alpha < 255)
        {
            m_buffer += " fill-opacity=\"";
            AppendNumber(m_buffer, style.alpha / 255.0);
            m_buffer += '"';
        }
        m_buffer += "/>\n";
        Spill();
    }

    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override
    {
        std::string& out = m_buffer;
        out += "<path d=\"" + PathData(path) + "\" fill=\"none\" stroke=\"" + Color(style.color) + "\" stroke-width=\"";
        // SVG does not draw a stroke of width zero, so hairlines are raised to a twentieth of a
        // millimetre.
        AppendNumber(out, std::max(style.width, 0.05));
        out += '"';
        if (!style.dashes.empty())
        {
            out += " stroke-dasharray=\"";
            for (std::size_t i = 0; i < style.dashes.size(); ++i)
            {
                if (i > 0)
                    out += ' ';
                AppendNumber(out, style.dashes[i]);
            }
            out += '"';
        }
        // Butt caps and, below, miter joins are SVG's defaults, so those styles add no attribute.
        out += style.cap == CStrokeStyle::Cap::Round    ? " stroke-linecap=\"round\""
               : style.cap == CStrokeStyle::Cap::Square ? " stroke-linecap=\"square\""
                                                        : "";
        out += style.join == CStrokeStyle::Join::Round   ? " stroke-linejoin=\"round\""
               : style.join == CStrokeStyle::Join::Bevel ? " stroke-linejoin=\"bevel\""
                                                         : "";
        out += "/>\n";
        Spill();
    }

    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override
    {
        if (m_pFonts)
            return m_pFonts->Measure(font, text);
        // Half the font size is taken for each UTF-16 unit: four units at size 10 give a width of
        // 20, with 8 and 2 for the other two values.
        return {0.5 * font.size * static_cast<double>(text.size()), 0.8 * font.size, 0.2 * font.size};
    }

    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) override
    {
        return m_pFonts ? m_pFonts->DescribeGlyphs(font, indices) : IMetafileBackend::DescribeGlyphs(font, indices);
    }

    void DrawText(const CTextRun& run) override
    {
        // Glyphs given by index stay text where the font says which character each stands for; otherwise they are
        // drawn as their outlines.
        if (!run.glyphs.empty() && !run.MapsEveryGlyph())
        {
            // The outlines come back in page coordinates, so the run's angle and scale are not
            // applied again here. Fill also does the spilling.
            if (m_pFonts)
                Fill(m_pFonts->GetGlyphOutlines(run), {.color = run.color});
            return;
        }
        std::string& out = m_buffer;
        out += "<text x=\"";
        // A position for each character makes each a chunk of its own, which viewers neither reorder nor shape
        // with its neighbours: a text that must be shaped is placed whole by the point that placed it, and the
        // viewer sets it in its own order.
        const bool isWhole =
            run.glyphs.empty() && !run.positions.empty() && !std::ranges::all_of(run.text, IsStandAlone);
        const bool runsLeft = isWhole && RunsRightToLeft(run.text);
        if (isWhole)
        {
            // The origin is the left end of the run, and the anchor point is recovered from it:
            // with an origin at 20 and a width of 30, Start gives 20, Middle 35 and End 50.
            const double x = run.anchor == CTextRun::Anchor::End      ? run.origin.x + run.width
                             : run.anchor == CTextRun::Anchor::Middle ? run.origin.x + run.width / 2
                                                                      : run.origin.x;
            AppendNumber(out, x);
        }
        else if (run.positions.empty())
            AppendNumber(out, run.origin.x);
        else
        {
            // One position for each character, or glyph; the second half of a surrogate pair has none of its own.
            for (std::size_t i = 0; i < run.positions.size(); ++i)
            {
                // The positions run parallel to the UTF-16 units, or to the glyphs if there are
                // any. For a surrogate pair followed by one letter there are three positions, of
                // which the first and third are written; writing the second would shift the letter
                // onto the wrong place.
                if (run.glyphs.empty() && i > 0 && IsLowSurrogate(run.text[i]) && IsHighSurrogate(run.text[i - 1]))
                    continue;
                if (i > 0)
                    out += ' ';
                AppendNumber(out, run.origin.x + run.positions[i]);
            }
        }
        out += "\" y=\"";
        AppendNumber(out, run.origin.y);
        out += "\" font-family=\"";
        AppendXmlEscaped(out, run.font.family, XmlPlace::Attribute);
        out += "\" font-size=\"";
        AppendNumber(out, run.font.size);
        out += '"';
        // Weights are reduced to two: 500 is shown as normal, 600 and above as bold.
        if (run.font.weight >= 600)
            out += " font-weight=\"bold\"";
        if (run.font.italic)
            out += " font-style=\"italic\"";
        // Both decorations share one attribute, because an XML element may not carry the same
        // attribute twice.
        if (run.font.underline || run.font.strikeOut)
            out += std::string(" text-decoration=\"") + (run.font.underline ? "underline" : "") +
                   (run.font.underline && run.font.strikeOut ? " " : "") + (run.font.strikeOut ? "line-through" : "") +
                   '"';
        out += " fill=\"" + Color(run.color) + "\"";
        if (isWhole)
        {
            // The start of a line that runs from right to left is its right end.
            const bool atLeft = run.anchor == CTextRun::Anchor::Start, atRight = run.anchor == CTextRun::Anchor::End;
            if (runsLeft)
                out += " direction=\"rtl\" unicode-bidi=\"embed\"";
            // SVG's "start" and "end" follow the reading direction, while the run's anchors mean
            // left and right. A left anchor is "start" for left-to-right text and is omitted as
            // the default, but "end" for right-to-left text; a right anchor is the reverse. Middle
            // is the same for both.
            if (!atLeft || runsLeft)
                out += std::string(" text-anchor=\"") +
                       (atLeft || atRight ? (atLeft == runsLeft ? "end" : "start") : "middle") + "\"";
            // As wide as the metafile made it, in viewers whose fonts set it wider or narrower.
            out += " textLength=\"";
            AppendNumber(out, run.width);
            // Without this the viewer would adjust just the gaps between the letters and leave
            // their shapes as they are.
            out += "\" lengthAdjust=\"spacingAndGlyphs\"";
        }
        if (run.angle != 0 || run.xScale != 1)
        {
            // Turned about the origin, as the baseline turns.
            out += " transform=\"translate(";
            AppendNumber(out, run.origin.x);
            out += ' ';
            AppendNumber(out, run.origin.y);
            out += ") rotate(";
            // SVG applies the list from its right end: the origin is moved to zero, the text is
            // stretched along its baseline, then turned, then moved back. Stretching after turning
            // would slant the letters. The sign changes because SVG turns clockwise for positive
            // angles, its y axis pointing down.
            AppendNumber(out, -run.angle);
            out += ") scale(";
            AppendNumber(out, run.xScale);
            out += " 1) translate(";
            AppendNumber(out, -run.origin.x);
            out += ' ';
            AppendNumber(out, -run.origin.y);
            out += ")\"";
        }
        out += " xml:space=\"preserve\">";
        AppendXmlEscaped(out, run.text, XmlPlace::Content);
        out += "</text>\n";
        Spill();
    }

    void DrawImage(const CMetaImage& image, const CAffine& placement) override
    {
        if (image.width <= 0 || image.height <= 0)
            return;
        std::string& out = m_buffer;
        out += "<image width=\"" + std::to_string(image.width) + "\" height=\"" + std::to_string(image.height) +
               "\" preserveAspectRatio=\"none\" transform=\"matrix(";
        // SVG wants the matrix column by column, so yx comes before xy. The image element is as
        // large as its pixel count, so the placement maps pixels to the page: 100 pixels with an
        // xx of 0.5 cover 50 millimetres.
        const double matrix[] = {placement.xx, placement.yx, placement.xy, placement.yy, placement.dx, placement.dy};
        for (std::size_t i = 0; i < std::size(matrix); ++i)
        {
            if (i > 0)
                out += ' ';
            AppendNumber(out, matrix[i]);
        }
        const std::string data = ImageData(image);
        out += ")\" xlink:href=\"" + data + "\"/>\n";
        Spill();
    }

    void AddLink(const std::array<double, 4>& area, CStringView address) override
    {
        std::string& out = m_buffer;
        // An invisible rectangle over the link text catches the pointer.
        out += "<a xlink:href=\"";
        AppendXmlEscaped(out, address, XmlPlace::Attribute);
        out += "\"><rect x=\"";
        AppendNumber(out, area[0]);
        out += "\" y=\"";
        AppendNumber(out, area[1]);
        out += "\" width=\"";
        // The area holds two opposite corners, not a size: {10, 20, 40, 25} becomes a width of 30
        // and a height of 5.
        AppendNumber(out, area[2] - area[0]);
        out += "\" height=\"";
        AppendNumber(out, area[3] - area[1]);
        out += "\" fill=\"#000\" fill-opacity=\"0\"/></a>\n";
        Spill();
    }

    void EndPage() override
    {
        // A call without an open page, such as a second one in a row, sends nothing to the sink.
        if (!m_bPageOpen)
            return;
        CloseGroups();
        m_buffer += "</svg>\n";
        m_bPageOpen = false;
        Flush();
    }

private:
    void Flush()
    {
        // The sink gets a view of the buffer, which is good only until it returns, because the
        // buffer is emptied and used again.
        m_sink(m_buffer);
        m_buffer.clear();
    }
    void Spill()
    {
        if (m_buffer.size() >= kBufferSize)
            Flush();
    }
    // All prefixes share the counter and it is not reset between pages, so an id does not recur
    // during the life of the back end.
    std::string NewId(const char* prefix) { return prefix + std::to_string(++m_nNextId); }

    void CloseGroups()
    {
        for (; m_nOpenGroups > 0; --m_nOpenGroups)
            m_buffer += "</g>\n";
    }

    /// A hatch as a pattern of lines eight pixels of a 96 dpi screen apart.
    std::string HatchPattern(const CFillStyle& style)
    {
        std::string id = NewId("h");
        std::string lines;
        // This begins with the quote that ends the path's coordinates and goes on to the end of
        // the tag, so the lambda below needs nothing but the coordinates.
        const std::string stroke = "\" stroke=\"" + Color(style.color) + "\" stroke-width=\"0.265\"/>";
        const std::string s = std::to_string(kHatchSpacing);
        const auto line = [&](const std::string& coordinates) { lines += "<path d=\"" + coordinates + stroke; };
        // With y pointing down, 2 falls from the top left to the bottom right and 3 rises from the
        // bottom left. 4 combines the horizontal and the vertical line, and any other value
        // combines both diagonals.
        switch (style.hatch)
        {
        case 0:
            line("M0 0H" + s);
            break;
        case 1:
            line("M0 0V" + s);
            break;
        case 2:
            line("M0 0L" + s + " " + s);
            break;
        case 3:
            line("M0 " + s + "L" + s + " 0");
            break;
        case 4:
            line("M0 0H" + s), line("M0 0V" + s);
            break;
        default:
            line("M0 0L" + s + " " + s), line("M0 " + s + "L" + s + " 0");
        }
        m_buffer += "<defs><pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + s + "\" height=\"" +
                    s + "\">";
        // The background goes in before the lines so that they lie on top of it. Without one, the
        // gaps let the page show through.
        if (style.background)
            m_buffer += "<rect width=\"" + s + "\" height=\"" + s + "\" fill=\"" + Color(*style.background) + "\"/>";
        m_buffer += lines + "</pattern></defs>\n";
        return id;
    }

    std::string ImagePattern(const CFillStyle& style)
    {
        std::string id = NewId("p");
        std::string width, height;
        // A tile is the picture's size times the size of one pattern pixel: 8 pixels of 0.25 make
        // 2 millimetres. The tiles are laid out from the page's origin, not the shape's, so they
        // line up across neighbouring shapes.
        AppendNumber(width, style.pattern->width * style.patternPixel);
        AppendNumber(height, style.pattern->height * style.patternPixel);
        // The picture is encoded and embedded anew for each fill that uses it, so many fills with
        // a large picture make a large document.
        m_buffer += "<defs><pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + width +
                    "\" height=\"" + height + "\"><image width=\"" + width + "\" height=\"" + height +
                    "\" preserveAspectRatio=\"none\" xlink:href=\"" + ImageData(*style.pattern) +
                    "\"/></pattern></defs>\n";
        return id;
    }

    CSvgSink m_sink;
    ISvgFonts* m_pFonts;
    std::string m_buffer;
    int m_nNextId = 0;
    // Zero or one: SetClip closes the open group before it opens another.
    int m_nOpenGroups = 0;
    bool m_bPageOpen = false;
};
} // namespace

std::unique_ptr<IMetafileBackend> CreateSvgBackend(CSvgSink sink, ISvgFonts* fonts)
{
    return std::make_unique<CSvgBackend>(std::move(sink), fonts);
}
