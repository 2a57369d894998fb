#include "engine/output/text_device/character_grid.h"

#include "components/metafile/cairo/text_layout.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
/// The most columns a line may grow to, for text that runs off the page's right edge.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kMostLines = 1000;

} // namespace

char32_t MakePrintable(char32_t point)
{
    return point < 0x20 || (point >= 0x7F && point < 0xA0) ? u' ' : point;
}

void CCharacterGrid::BeginPage(double, double height)
{
    const double lines = std::ceil(height / kLineHeight - 1e-6);
    m_lines.assign(std::clamp<std::size_t>(std::isfinite(lines) && lines > 0 ? std::size_t(lines) : 1, 1, kMostLines),
                   {});
    m_pending.clear();
}

CTextMetrics CCharacterGrid::MeasureText(const CFontSpec&, CStringView text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();)
    {
        const char32_t point = NextCodePoint(text, at);
        columns += IsWideCharacter(point) ? 2 : IsZeroWidthCharacter(point) ? 0 : 1;
    }
    return {double(columns) * kColumnWidth, kLineHeight * 0.8, kLineHeight * 0.2};
}

void CCharacterGrid::DrawText(const CTextRun& run)
{
    if (m_lines.empty())
        return;
    const bool bold = run.font.weight >= 600;
    CPendingText text{.baseline = run.origin.y, .fontSize = run.font.size};
    for (std::size_t at = 0; at < run.text.size();)
    {
        const char32_t point = MakePrintable(NextCodePoint(run.text, at));
        if (IsZeroWidthCharacter(point) && !text.cells.empty())
        {
            // On the letter before it: the left half of a wide one.
            auto letter = text.cells.end() - 1;
            if (letter->character == CGridCell::kWideRightHalf && letter != text.cells.begin())
                --letter;
            AppendCodePoint(letter->marks, point);
            continue;
        }
        text.cells.push_back(
            {.character = point, .bold = bold, .italic = run.font.italic, .underline = run.font.underline});
        if (IsWideCharacter(point))
            text.cells.push_back({.character = CGridCell::kWideRightHalf,
                                  .bold = bold,
                                  .italic = run.font.italic,
                                  .underline = run.font.underline});
    }
    while (!text.cells.empty() && text.cells.back().IsBlank())
        text.cells.pop_back();
    if (text.cells.empty())
        return;

    // The columns from the point that placed the text.
    const double columns = double(text.cells.size()) * kColumnWidth;
    const double left = run.anchor == CTextRun::Anchor::End      ? run.origin.x + run.width - columns
                        : run.anchor == CTextRun::Anchor::Middle ? run.origin.x + (run.width - columns) / 2
                                                                 : run.origin.x;
    const double column = std::round(left / kColumnWidth);
    if (!std::isfinite(text.baseline) || !std::isfinite(column))
        return;
    text.column = std::size_t(std::clamp(column, 0.0, double(kLongestLine)));
    m_pending.push_back(std::move(text));
}

const std::vector<CGridLine>& CCharacterGrid::GetLines()
{
    PlaceTexts();
    return m_lines;
}

void CCharacterGrid::PlaceTexts()
{
    if (m_pending.empty())
        return;
    // From the top down, so that a row that moves pushes only the rows below it.
    std::vector<std::size_t> order(m_pending.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::ranges::stable_sort(order, {}, [this](std::size_t index) { return m_pending[index].baseline; });

    // A row is the texts that stand beside its first one: the middle of either lies within the other's height.
    // Texts of one row in different fonts, or aligned differently in their cells, stand apart by several points.
    std::vector<std::size_t> lineOf(m_pending.size());
    const CPendingText* rowStart = nullptr;
    std::size_t line = 0;
    for (const std::size_t index : order)
    {
        const CPendingText& text = m_pending[index];
        // The line whose cell holds the baseline.
        const double top = std::round((text.baseline - kLineHeight * 0.8) / kLineHeight);
        const std::size_t natural = std::size_t(std::clamp(top, 0.0, double(kMostLines - 1)));
        const bool sharesRow = rowStart && (rowStart->HoldsMiddleOf(text) || text.HoldsMiddleOf(*rowStart));
        if (!sharesRow)
        {
            // Its own line, or the first free one below the row above.
            line = std::min(rowStart ? std::max(natural, line + 1) : natural, kMostLines - 1);
            rowStart = &text;
        }
        lineOf[index] = line;
    }
    if (line >= m_lines.size())
        m_lines.resize(line + 1);
    // In the order they were drawn, which decides who moves aside on a shared line.
    for (std::size_t index = 0; index < m_pending.size(); ++index)
        Place(m_pending[index], lineOf[index]);
    m_pending.clear();
}

void CCharacterGrid::Place(const CPendingText& text, std::size_t lineIndex)
{
    CGridLine& line = m_lines[lineIndex];
    std::size_t start = text.column;
    const auto isTaken = [&](std::size_t at) { return at < line.size() && !line[at].IsBlank(); };
    for (bool moved = true; moved;)
    {
        moved = false;
        for (std::size_t at = start == 0 ? 0 : start - 1; at < start + text.cells.size(); ++at)
        {
            // A neighbour to the left keeps a blank between itself and this text, too.
            if (isTaken(at))
            {
                start = at + 2;
                moved = true;
            }
        }
    }
    if (start >= kLongestLine)
        return;
    // Cut at the line's end, as the page's picture is at its edge; a wide character that would be halved goes.
    std::size_t count = std::min(text.cells.size(), kLongestLine - start);
    if (count < text.cells.size() && text.cells[count].character == CGridCell::kWideRightHalf)
        --count;
    if (line.size() < start + count)
        line.resize(start + count);
    std::copy_n(text.cells.begin(), count, line.begin() + std::ptrdiff_t(start));
}

std::vector<CRunGlyph> CCharacterGrid::DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices)
{
    static CTextLayout fonts;
    return fonts.DescribeGlyphs(font, indices);
}
