// Paragraphs: broken into lines, aligned, and recorded with the advances that Pango measured.
#include "engine/drawing/painter_parts.h"

#include "platform/text.h"
#include "platform/web_addresses.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace
{
constexpr double kScmPerPoint = 25400.0 / 72;
constexpr int kAlignRight = 2, kAlignRightToo = 4, kAlignCentre = 6;
constexpr int kVerticalMiddle = 6, kVerticalBottom = 8;

struct CLink
{
    std::size_t start = 0, end = 0; ///< of the link text, in UTF-16 units of the shown text
    CString address;
};

struct CLinkedText
{
    CString text;
    std::vector<CLink> links;
};

/// Hyperlink markup shows as its link text; the links remember where their texts stand, and lead where their
/// addresses say in every kind of page.
CLinkedText DropHyperlinkMarkup(CStringView text)
{
    constexpr CStringView kBegin = u"<!--begin:hyperlink=", kEnd = u"<!--end:hyperlink-->", kClose = u"-->";
    CLinkedText result;
    std::optional<CLink> open;
    std::size_t position = 0;
    while (position < text.size())
    {
        const std::size_t begin = FindNoCase(text, kBegin, position), end = FindNoCase(text, kEnd, position);
        const std::size_t next = std::min(begin, end);
        result.text += text.substr(position, next - position);
        if (next == CStringView::npos)
            break;
        if (next == end)
        {
            position = end + kEnd.size();
            if (open && !open->address.empty())
                result.links.push_back({open->start, result.text.size(), std::move(open->address)});
            open.reset();
        }
        else
        {
            const std::size_t close = FindNoCase(text, kClose, begin + kBegin.size());
            position = close == CString::npos ? text.size() : close + kClose.size();
            CStringView address = text.substr(begin + kBegin.size(), position - kClose.size() - begin - kBegin.size());
            if (address.size() >= 2 && address.front() == u'"' && address.back() == u'"')
                address = address.substr(1, address.size() - 2);
            open = CLink{result.text.size(), 0, address.empty() ? CString() : GetWebAddressTarget(address)};
        }
    }
    return result;
}

struct CParagraph
{
    CString text;
    std::vector<CLink> links;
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
/// Makes the parts of a line that are link texts links. `at` maps a distance along the line and a fraction of the
/// line's height onto the page.
template <class Place>
void AddLinks(CCanvas& canvas, std::span<const CLink> links, std::size_t lineStart,
              std::span<const std::int32_t> advances, const Place& at)
{
    const std::size_t lineEnd = lineStart + advances.size();
    for (const CLink& link : links)
    {
        if (link.end <= lineStart || link.start >= lineEnd)
            continue;
        const auto first = advances.begin() + std::ptrdiff_t(std::max(link.start, lineStart) - lineStart);
        const auto last = advances.begin() + std::ptrdiff_t(std::min(link.end, lineEnd) - lineStart);
        const double from = std::accumulate(advances.begin(), first, 0.0), to = std::accumulate(first, last, from);
        const CPoint corners[] = {at(from, 0), at(to, 0), at(from, 1), at(to, 1)};
        CRect area{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const CPoint& corner : corners)
            area = {std::min(area.left, corner.x), std::min(area.top, corner.y), std::max(area.right, corner.x),
                    std::max(area.bottom, corner.y)};
        canvas.Link(area, link.address);
    }
}

std::vector<CParagraph> ReadParagraphs(const CPropertyEntry& properties, const CRect& box,
                                       const CFontDescription& defaultFont)
{
    std::vector<CParagraph> paragraphs;
    properties.ForEachList(u"Paragraph",
                           [&](const CPropertyEntry& node)
                           {
                               const CStringView font = node.GetText(u"Font", kDefaultFontText);
                               CString raw(node.GetText(u"Text"));
                               ReplaceAll(raw, u"\r", u"");
                               CLinkedText shown = DropHyperlinkMarkup(raw);
                               paragraphs.push_back(
                                   {std::move(shown.text), std::move(shown.links),
                                    font == kDefaultFontText || font.empty() ? defaultFont : ParseFontDescription(font),
                                    node.GetInt(u"Alignment", 0), node.GetInt(u"Wrap", 1) != 0,
                                    node.GetRect(u"Rect.SCM").value_or(box)});
                           });
    return paragraphs;
}

/// A tab shows as a blank, and a line feed breaks the line as the job's line-break code does.
CString ShownText(CStringView text, const CPaintJob& job)
{
    CString shown(text);
    for (char16_t& unit : shown)
    {
        if (unit == job.tab)
            unit = u' ';
        else if (unit == u'\n')
            unit = job.lineBreak;
    }
    return shown;
}

/// A paragraph's lines, each with its advances and where it starts in the paragraph's text, for its links.
struct CBrokenLines
{
    std::vector<CString> lines;
    std::vector<std::vector<std::int32_t>> advances;
    std::vector<std::size_t> starts;
};

/// Breaks at each line-break code, and where a line is wider than `usable` and may wrap, where the layout breaks it.
CBrokenLines BreakIntoLines(CTextLayout& layout, const CFontSpec& spec, CStringView source, char16_t lineBreak,
                            bool wrap, double usable)
{
    CBrokenLines broken;
    std::size_t pieceStart = 0;
    for (const CStringView piece : Split(source, lineBreak))
    {
        // Most texts fit on one line: their advances tell so without breaking them.
        std::vector<std::int32_t> measured = ToScm(layout.GetAdvances(spec, piece));
        if (wrap && !piece.empty() && std::accumulate(measured.begin(), measured.end(), 0.0) > usable)
        {
            std::size_t cursor = 0;
            for (CString& line : layout.BreakLines(spec, piece, usable / 1000))
            {
                cursor = std::min(piece.find(line, cursor), piece.size());
                broken.starts.push_back(pieceStart + cursor);
                cursor += line.size();
                broken.advances.push_back(ToScm(layout.GetAdvances(spec, line)));
                broken.lines.push_back(std::move(line));
            }
        }
        else
        {
            broken.starts.push_back(pieceStart);
            broken.lines.emplace_back(piece);
            broken.advances.push_back(std::move(measured));
        }
        pieceStart += piece.size() + 1;
    }
    return broken;
}

/// What every line of a paragraph shares: where its lines go, its font and their height.
struct CLineStyle
{
    CLineStyle(CTextLayout& layout, const CParagraph& of, const CTextFrame& textFrame, const LOGFONT& font,
               std::int64_t inset)
        : paragraph(of), frame(textFrame), logFont(font), spec(MakeFontSpec(font)), padding(double(inset))
    {
        const CTextMetrics metrics = layout.Measure(spec, u"Xg");
        lineHeight = (metrics.ascent + metrics.descent) * 1000;
        ascent = metrics.ascent * 1000;
    }

    const CParagraph& paragraph;
    CTextFrame frame;
    LOGFONT logFont;
    CFontSpec spec;
    double padding, lineHeight = 0, ascent = 0;
};

/// One line at `top` of its frame, aligned as its paragraph says, with the links of its part of the text.
void PaintLine(CCanvas& canvas, const CLineStyle& style, CString& line, std::vector<std::int32_t>& advances,
               std::size_t lineStart, double top)
{
    // Blanks at a line's end take no room.
    while (!line.empty() && IsSpace(line.back()))
    {
        line.pop_back();
        advances.pop_back();
    }
    if (line.empty())
        return;
    const std::int64_t width = std::accumulate(advances.begin(), advances.end(), std::int64_t(0));
    const int alignment = style.paragraph.alignment;
    const bool isRight = alignment == kAlignRight || alignment == kAlignRightToo, isCentred = alignment == kAlignCentre;
    const double left = isRight     ? style.frame.width - style.padding - double(width)
                        : isCentred ? (style.frame.width - double(width)) / 2
                                    : style.padding;
    const double reference = isRight ? left + double(width) : isCentred ? left + double(width) / 2 : left;
    canvas.Text(style.frame.At(reference, top + style.ascent), style.logFont, style.paragraph.font.color, line,
                advances,
                isRight     ? TextAlign::Right
                : isCentred ? TextAlign::Center
                            : 0);
    AddLinks(canvas, style.paragraph.links, lineStart, advances,
             [&](double along, double down) { return style.frame.At(left + along, top + down * style.lineHeight); });
}
} // namespace

void CPainter::CState::PaintParagraphs(CCanvas& canvas, const CPropertyEntry& properties, const CRect& box,
                                       int verticalAlignment, int rotation, std::int64_t padding)
{
    // Lines of a paragraph follow one another; a paragraph in the same rectangle as the one before follows it.
    const std::vector<CParagraph> paragraphs = ReadParagraphs(properties, box, job.defaultFont);
    const CRect* previousRect = nullptr;
    double previousBottom = 0;
    for (const CParagraph& paragraph : paragraphs)
    {
        const double em = (paragraph.font.size > 0 ? paragraph.font.size : 10) * kScmPerPoint;
        const CLineStyle style(text, paragraph, CTextFrame(rotation == 0 ? paragraph.rect : box, rotation),
                               MakeLogFont(paragraph.font, em, rotation), padding);
        CBrokenLines broken = BreakIntoLines(text, style.spec, ShownText(paragraph.text, job), job.lineBreak,
                                             paragraph.wrap, std::max(0.0, style.frame.width - 2 * double(padding)));

        const double blockHeight = style.lineHeight * broken.lines.size();
        double top = verticalAlignment == kVerticalMiddle   ? (style.frame.height - blockHeight) / 2
                     : verticalAlignment == kVerticalBottom ? style.frame.height - blockHeight
                                                            : 0;
        if (previousRect && *previousRect == paragraph.rect)
            top = std::max(top, previousBottom);
        for (std::size_t index = 0; index < broken.lines.size(); ++index)
        {
            PaintLine(canvas, style, broken.lines[index], broken.advances[index], broken.starts[index], top);
            top += style.lineHeight;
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
