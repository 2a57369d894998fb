// Text.
#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/encoding.h"
#include "platform/little_endian.h"
#include "platform/text.h"

#include <cmath>
#include <numbers>

namespace
{
/// A font's cell height is about this much larger than its em.
constexpr double kCellToEm = 0.87;

/// Letters larger than this, in millimetres, come only from damaged records.
constexpr double kLargestText = 500;
} // namespace

/// What the text records say, in logical units.
struct CTextRecord
{
    POINT reference;
    std::uint32_t options = 0;
    bool hasRect = false;
    RECT rect;
    CString text;
    std::vector<std::uint16_t> glyphs; ///< in place of the text, where the options say so
    std::vector<double> advances;      ///< one per UTF-16 unit or glyph, or none
};

namespace
{
/// Characters of 16 bits or of the system's code page, or the glyphs' indices in their place.
void ReadCharacters(CTextRecord& text, CByteView characters, bool isWide)
{
    const std::size_t count = characters.size() / (isWide ? 2 : 1);
    if (text.options & TextOption::GlyphIndex)
    {
        for (std::size_t i = 0; i < count; ++i)
            text.glyphs.push_back(isWide ? ReadLittleEndian<std::uint16_t>(characters, 2 * i) : characters[i]);
    }
    else if (isWide)
    {
        for (std::size_t i = 0; i < count; ++i)
            text.text += ReadLittleEndian<char16_t>(characters, 2 * i);
    }
    else
        text.text = FromCodePage(AsChars(characters), CP_ACP);
}

CTextRecord ReadExtTextOut(const CEmfRecord& record)
{
    const bool isWide = record.GetType() == Emr::ExtTextOutW;
    CTextRecord text{.reference = record.Point(36), .options = record.U32(52)};
    const std::uint32_t count = record.U32(44), stringAt = record.U32(48);
    text.hasRect = (text.options & TextOption::NoRect) == 0;
    text.rect = text.hasRect ? Normalise(record.Rect(56)) : RECT{};
    const std::uint32_t advancesAt = record.U32(text.hasRect ? 72 : 56);
    ReadCharacters(text, record.Span(stringAt, count, isWide ? 2 : 1), isWide);
    if (advancesAt != 0 && count > 0)
    {
        // With vertical advances too, the list holds pairs.
        const std::size_t step = text.options & TextOption::PositionsY ? 8 : 4;
        const CByteView advances = record.Span(advancesAt, count, step);
        for (std::size_t i = 0; i < count; ++i)
            text.advances.push_back(ReadLittleEndian<std::int32_t>(advances, step * i));
    }
    if (text.advances.size() != (text.glyphs.empty() ? text.text.size() : text.glyphs.size()))
        text.advances.clear();
    return text;
}

/// The short form that some drivers write: no advances, and the rectangle only when the options say so.
CTextRecord ReadSmallTextOut(const CEmfRecord& record)
{
    constexpr std::uint32_t kSmallCharacters = 0x200;
    CTextRecord text{.reference = record.Point(8), .options = record.U32(20)};
    const std::uint32_t count = record.U32(16);
    text.hasRect = (text.options & TextOption::NoRect) == 0;
    text.rect = text.hasRect ? Normalise(record.Rect(36)) : RECT{};
    const std::size_t stringAt = text.hasRect ? 52 : 36;
    const bool isNarrow = (text.options & kSmallCharacters) != 0;
    ReadCharacters(text, record.Span(stringAt, count, isNarrow ? 1 : 2), !isNarrow);
    return text;
}
} // namespace

bool CPlayback::PlayText(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::ExtTextOutW:
    case Emr::ExtTextOutA:
        DrawTextRecord(ReadExtTextOut(record));
        return true;
    case Emr::SmallTextOut:
        DrawTextRecord(ReadSmallTextOut(record));
        return true;
    default:
        return false;
    }
}

/// How the page's axes look from a text's logical units.
struct CTextAxes
{
    CPointF origin, right, down;   ///< on the page
    double xScale = 1, yScale = 1; ///< millimetres of a logical unit along each axis

    double BaselineAngle() const
    {
        return -std::atan2(right.y - origin.y, right.x - origin.x) * 180 / std::numbers::pi;
    }
};

CTextAxes CPlayback::TextAxes() const
{
    CTextAxes axes{ToPage(CPointF{0, 0}), ToPage(CPointF{1, 0}), ToPage(CPointF{0, 1})};
    axes.xScale = std::hypot(axes.right.x - axes.origin.x, axes.right.y - axes.origin.y);
    axes.yScale = std::hypot(axes.down.x - axes.origin.x, axes.down.y - axes.origin.y);
    return axes;
}

bool CPlayback::ChooseRunFont(CTextRun& run, const CTextAxes& axes) const
{
    const LOGFONT font = std::get<CGdiFont>(m_state.font ? *m_state.font : *Stock(13)).font;
    const double height = font.lfHeight == 0 ? 12 * 25.4 / 96 / axes.yScale : std::abs(double(font.lfHeight));
    run.font.family = font.lfFaceName.empty() ? u"Arial" : font.lfFaceName;
    run.font.size = height * axes.yScale * (font.lfHeight > 0 ? kCellToEm : 1);
    if (!std::isfinite(run.font.size) || run.font.size > kLargestText)
        return false;
    run.font.weight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    run.font.italic = font.lfItalic != 0;
    run.font.underline = font.lfUnderline != 0;
    run.font.strikeOut = font.lfStrikeOut != 0;
    run.color = m_state.textColor;
    // The baseline turns with the escapement and with whatever turns the page's x axis.
    run.angle = font.lfEscapement / 10.0 + axes.BaselineAngle();
    if (m_transform.Determinant() < 0 && axes.right.x - axes.origin.x < 0)
        run.angle += 180;
    return true;
}

bool CPlayback::SpaceRun(CTextRun& run, const CTextRecord& text, const CTextAxes& axes)
{
    if (!text.glyphs.empty())
    {
        // Glyphs stand where the metafile puts them, or one after the other as the font advances them.
        run.glyphs = m_backend.DescribeGlyphs(run.font, text.glyphs);
        double at = 0;
        for (std::size_t i = 0; i < run.glyphs.size(); ++i)
        {
            if (run.glyphs[i].character != 0)
                AppendCodePoint(run.text, run.glyphs[i].character);
            run.positions.push_back(at);
            at += text.advances.empty() ? run.glyphs[i].advance : text.advances[i] * axes.xScale;
        }
        run.width = at;
        return false;
    }
    if (!text.advances.empty())
    {
        double at = 0;
        for (const double advance : text.advances)
        {
            run.positions.push_back(at);
            at += advance * axes.xScale;
        }
        run.width = at;
        return false;
    }
    // Justified text spreads the extra space over its breaks; each character starts where the font puts it
    // after the text before it, moved by the breaks before it.
    const auto [extra, breaks] = m_state.justification;
    if (extra == 0 || breaks <= 0)
        return false;
    const double perBreak = extra * axes.xScale / breaks;
    double moved = 0;
    for (std::size_t i = 0; i < run.text.size(); ++i)
    {
        run.positions.push_back(m_backend.MeasureText(run.font, CStringView(run.text).substr(0, i)).width + moved);
        if (run.text[i] == u' ')
            moved += perBreak;
    }
    run.width = m_backend.MeasureText(run.font, run.text).width + moved;
    return true;
}

CPointF CPlayback::AlignRun(CTextRun& run, const CTextRecord& text, const CTextMetrics& metrics, const CTextAxes& axes)
{
    // The reference point is the current position when the alignment says so.
    const bool usesPosition = (m_state.textAlign & TextAlign::UpdateCP) != 0;
    const CPointF start = usesPosition ? m_state.position : CPointF{double(text.reference.x), double(text.reference.y)};
    double along = 0, across = 0; // millimetres along the baseline and down from it
    switch (m_state.textAlign & TextAlign::HorizontalMask)
    {
    case TextAlign::Right:
        along = -run.width;
        run.anchor = CTextRun::Anchor::End;
        break;
    case TextAlign::Center:
        along = -run.width / 2;
        run.anchor = CTextRun::Anchor::Middle;
        break;
    }
    switch (m_state.textAlign & TextAlign::VerticalMask)
    {
    case TextAlign::Baseline:
        break;
    case TextAlign::Bottom:
        across = -metrics.descent;
        break;
    default:
        across = metrics.ascent;
    }
    const double radians = run.angle * std::numbers::pi / 180;
    const CPointF anchor = ToPage(start);
    run.origin = {anchor.x + along * std::cos(radians) + across * std::sin(radians),
                  anchor.y - along * std::sin(radians) + across * std::cos(radians)};
    if (usesPosition && (m_state.textAlign & TextAlign::HorizontalMask) == 0)
        m_state.position.x += run.width / std::max(axes.xScale, 1e-9);
    return {std::cos(radians), std::sin(radians)};
}

void CPlayback::FillTextCell(const CTextRun& run, const CTextMetrics& metrics, CPointF direction)
{
    const auto at = [&](double a, double b) {
        return CPointF{run.origin.x + a * direction.x + b * direction.y,
                       run.origin.y - a * direction.y + b * direction.x};
    };
    CMetaPath cell;
    cell.MoveTo(at(0, -metrics.ascent));
    cell.LineTo(at(run.width, -metrics.ascent));
    cell.LineTo(at(run.width, metrics.descent));
    cell.LineTo(at(0, metrics.descent));
    cell.Close();
    FillRect(cell, m_state.bkColor);
}

void CPlayback::DrawRun(const CTextRun& run, CPointF direction, bool isJustified)
{
    if (!isJustified)
        return m_backend.DrawText(run);
    // Back ends fit a run's characters into its width as a whole; justified words each start where they must.
    for (std::size_t start = 0; start < run.text.size();)
    {
        const std::size_t end = std::min(run.text.find(u' ', start), run.text.size());
        if (end > start)
        {
            CTextRun word = run;
            word.text = run.text.substr(start, end - start);
            word.positions.clear();
            const double along = run.positions[start];
            word.origin = {run.origin.x + along * direction.x, run.origin.y - along * direction.y};
            m_backend.DrawText(word);
        }
        start = end + 1;
    }
}

void CPlayback::DrawTextRecord(const CTextRecord& text)
{
    const bool hasBox = text.hasRect && text.rect.right > text.rect.left && text.rect.bottom > text.rect.top;
    if ((text.options & TextOption::Opaque) && hasBox)
        FillRect(RectPath(text.rect), m_state.bkColor);
    if (text.text.empty() && text.glyphs.empty())
        return;

    CTextRun run;
    run.text = text.text;
    const CTextAxes axes = TextAxes();
    if (!ChooseRunFont(run, axes))
        return;
    const bool isJustified = SpaceRun(run, text, axes);
    // Measuring costs a layout of the text: only alignment without advances, or a background, needs it.
    const bool needsMetrics = run.positions.empty() ||
                              (m_state.textAlign & TextAlign::VerticalMask) != TextAlign::Baseline ||
                              m_state.bkMode == kOpaqueBackground;
    const CTextMetrics metrics = needsMetrics ? m_backend.MeasureText(run.font, run.text) : CTextMetrics{};
    if (run.positions.empty())
        run.width = metrics.width;
    const CPointF direction = AlignRun(run, text, metrics, axes);
    if (m_state.bkMode == kOpaqueBackground && (text.options & TextOption::Opaque) == 0 && needsMetrics)
        FillTextCell(run, metrics, direction);

    const bool clips = (text.options & TextOption::Clipped) && text.hasRect;
    if (clips)
    {
        m_state.clip.push_back(RectPath(text.rect));
        m_bClipChanged = true;
    }
    ApplyClip();
    DrawRun(run, direction, isJustified);
    if (clips)
    {
        m_state.clip.pop_back();
        m_bClipChanged = true;
    }
}
