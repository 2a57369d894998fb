// Paragraphs: broken into lines, aligned, and recorded with the advances that Pango measured.
#include "engine/drawing/painter_parts.h"

#include "platform/text.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace
{
constexpr double kScmPerPoint = 25400.0 / 72;
constexpr int kAlignRight = 2, kAlignRightToo = 4, kAlignCentre = 6;
constexpr int kVerticalMiddle = 6, kVerticalBottom = 8;

/// Hyperlink markup shows as its link text.
CString DropHyperlinkMarkup(CStringView text)
{
    constexpr CStringView kBegin = u"<!--begin:hyperlink=", kEnd = u"<!--end:hyperlink-->", kClose = u"-->";
    CString result;
    const CString lower = ToLower(text);
    std::size_t position = 0;
    while (position < text.size())
    {
        const std::size_t begin = lower.find(kBegin, position), end = lower.find(kEnd, position);
        const std::size_t next = std::min(begin, end);
        result += text.substr(position, next - position);
        if (next == CStringView::npos)
            break;
        if (next == end)
            position = end + kEnd.size();
        else
        {
            const std::size_t close = lower.find(kClose, begin + kBegin.size());
            position = close == CString::npos ? text.size() : close + kClose.size();
        }
    }
    return result;
}

struct CParagraph
{
    CString text;
    CFontDescription font;
    int alignment = 0;
    bool wrap = true;
    CRect rect;
};

/// Where a text that is turned by `rotation` degrees lays out its lines: a box of its own, with axes on the page.
struct CTextFrame
{
    double width = 0, height = 0; ///< in 1/1000 mm along and across the lines
    double originX = 0, originY = 0, ux = 1, uy = 0, vx = 0, vy = 1;

    CTextFrame(const CRect& box, int rotation)
    {
        const double radians = rotation * std::numbers::pi / 180;
        ux = std::cos(radians), uy = -std::sin(radians), vx = std::sin(radians), vy = std::cos(radians);
        const bool isUpright = (((rotation % 180) + 180) % 180) == 90;
        width = double(isUpright ? box.Height() : box.Width());
        height = double(isUpright ? box.Width() : box.Height());
        const double centreX = (double(box.left) + box.right) / 2, centreY = (double(box.top) + box.bottom) / 2;
        originX = centreX - width / 2 * ux - height / 2 * vx;
        originY = centreY - width / 2 * uy - height / 2 * vy;
    }
    CPoint At(double along, double down) const
    {
        return {std::llround(originX + along * ux + down * vx), std::llround(originY + along * uy + down * vy)};
    }
};

LOGFONT MakeLogFont(const CFontDescription& font, double em, int rotation)
{
    LOGFONT logFont = font.font;
    logFont.lfHeight = -static_cast<std::int32_t>(std::llround(em));
    logFont.lfWidth = 0;
    logFont.lfEscapement = logFont.lfOrientation = rotation * 10;
    logFont.lfWeight = logFont.lfWeight == 0 ? FW_NORMAL : logFont.lfWeight;
    logFont.lfCharSet = 1; // whatever the system has
    if (logFont.lfFaceName.empty())
        logFont.lfFaceName = u"Arial";
    return logFont;
}

CFontSpec MakeFontSpec(const LOGFONT& font)
{
    return {font.lfFaceName,    -font.lfHeight / 1000.0, font.lfWeight,
            font.lfItalic != 0, font.lfUnderline != 0,   font.lfStrikeOut != 0};
}

/// Rounded so that the sum of the advances stays where the measured text ends.
std::vector<std::int32_t> ToScm(const std::vector<double>& advances)
{
    std::vector<std::int32_t> result;
    result.reserve(advances.size());
    double exact = 0;
    std::int64_t rounded = 0;
    for (const double advance : advances)
    {
        exact += advance * 1000;
        const std::int64_t next = std::llround(exact);
        result.push_back(static_cast<std::int32_t>(next - rounded));
        rounded = next;
    }
    return result;
}
} // namespace

void CPainter::CState::PaintParagraphs(CCanvas& canvas, const CPropertyEntry& properties, const CRect& box,
                                       int verticalAlignment, int rotation, std::int64_t padding)
{
    std::vector<CParagraph> paragraphs;
    properties.ForEachList(
        u"Paragraph",
        [&](const CPropertyEntry& node)
        {
            const CStringView font = node.GetText(u"Font", kDefaultFontText);
            paragraphs.push_back(
                {DropHyperlinkMarkup(node.GetText(u"Text")),
                 font == kDefaultFontText || font.empty() ? job.defaultFont : ParseFontDescription(font),
                 node.GetInt(u"Alignment", 0), node.GetInt(u"Wrap", 1) != 0, node.GetRect(u"Rect.SCM").value_or(box)});
        });

    // Lines of a paragraph follow one another; a paragraph in the same rectangle as the one before follows it.
    const CRect* previousRect = nullptr;
    double previousBottom = 0;
    for (const CParagraph& paragraph : paragraphs)
    {
        const CTextFrame frame(rotation == 0 ? paragraph.rect : box, rotation);
        const double em = (paragraph.font.size > 0 ? paragraph.font.size : 10) * kScmPerPoint;
        const LOGFONT logFont = MakeLogFont(paragraph.font, em, rotation);
        const CFontSpec spec = MakeFontSpec(logFont);
        const CTextMetrics metrics = text.Measure(spec, u"Xg");
        const double lineHeight = (metrics.ascent + metrics.descent) * 1000, ascent = metrics.ascent * 1000;
        const double usable = std::max(0.0, frame.width - 2 * double(padding));

        std::vector<CString> lines;
        CString source = paragraph.text;
        for (char16_t& unit : source)
        {
            if (unit == job.tab)
                unit = u' ';
            else if (unit == u'\n')
                unit = job.lineBreak;
        }
        ReplaceAll(source, u"\r", u"");
        // Most texts fit on one line: their advances tell so without breaking them.
        std::vector<std::vector<std::int32_t>> advances;
        for (const CStringView piece : Split(source, job.lineBreak))
        {
            std::vector<std::int32_t> measured = ToScm(text.GetAdvances(spec, piece));
            if (paragraph.wrap && !piece.empty() && std::accumulate(measured.begin(), measured.end(), 0.0) > usable)
            {
                for (CString& line : text.BreakLines(spec, piece, usable / 1000))
                {
                    advances.push_back(ToScm(text.GetAdvances(spec, line)));
                    lines.push_back(std::move(line));
                }
            }
            else
            {
                lines.emplace_back(piece);
                advances.push_back(std::move(measured));
            }
        }

        const double blockHeight = lineHeight * lines.size();
        double top = verticalAlignment == kVerticalMiddle   ? (frame.height - blockHeight) / 2
                     : verticalAlignment == kVerticalBottom ? frame.height - blockHeight
                                                            : 0;
        if (previousRect && *previousRect == paragraph.rect)
            top = std::max(top, previousBottom);
        for (std::size_t index = 0; index < lines.size(); ++index)
        {
            CString& line = lines[index];
            std::vector<std::int32_t>& lineAdvances = advances[index];
            // Blanks at a line's end take no room.
            while (!line.empty() && IsSpace(line.back()))
            {
                line.pop_back();
                lineAdvances.pop_back();
            }
            if (!line.empty())
            {
                const std::int64_t width = std::accumulate(lineAdvances.begin(), lineAdvances.end(), std::int64_t(0));
                const double left = paragraph.alignment == kAlignRight || paragraph.alignment == kAlignRightToo
                                        ? frame.width - double(padding) - double(width)
                                    : paragraph.alignment == kAlignCentre ? (frame.width - double(width)) / 2
                                                                          : double(padding);
                canvas.Text(frame.At(left, top + ascent), logFont, paragraph.font.color, line, lineAdvances);
            }
            top += lineHeight;
        }
        previousRect = &paragraph.rect;
        previousBottom = top;
    }
}

void CPainter::CState::PaintPlainText(CCanvas& canvas, CStringView plain, const CRect& box)
{
    CPropertyTree tree;
    CPropertyEntry& paragraph = tree.AddList(tree.GetRoot(), u"Paragraph");
    tree.AddValue(paragraph, u"Text", tree.Store(plain));
    tree.AddValue(paragraph, u"Font", kDefaultFontText);
    canvas.PushClip(box);
    PaintParagraphs(canvas, tree.GetRoot(), box, 0, 0, 0);
    canvas.PopClip();
}
