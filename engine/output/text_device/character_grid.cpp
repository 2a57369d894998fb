#include "engine/output/text_device/character_grid.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>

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
}

CTextMetrics CCharacterGrid::MeasureText(const CFontSpec&, CStringView text)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();)
        columns += IsWideCharacter(NextCodePoint(text, at)) ? 2 : 1;
    return {double(columns) * kColumnWidth, kLineHeight * 0.8, kLineHeight * 0.2};
}

void CCharacterGrid::DrawText(const CTextRun& run)
{
    if (m_lines.empty())
        return;
    const bool bold = run.font.weight >= 600;
    CGridLine text;
    for (std::size_t at = 0; at < run.text.size();)
    {
        const char32_t point = MakePrintable(NextCodePoint(run.text, at));
        text.push_back({point, bold, run.font.italic, run.font.underline});
        if (IsWideCharacter(point))
            text.push_back({CGridCell::kWideRightHalf, bold, run.font.italic, run.font.underline});
    }
    while (!text.empty() && text.back().IsBlank())
        text.pop_back();
    if (text.empty())
        return;

    // The line whose cell holds the text's baseline; the columns from the point that placed the text.
    const double top = run.origin.y - kLineHeight * 0.8;
    const double columns = double(text.size()) * kColumnWidth;
    const double left = run.anchor == CTextRun::Anchor::End      ? run.origin.x + run.width - columns
                        : run.anchor == CTextRun::Anchor::Middle ? run.origin.x + (run.width - columns) / 2
                                                                 : run.origin.x;
    const double row = std::round(top / kLineHeight), column = std::round(left / kColumnWidth);
    if (!std::isfinite(row) || !std::isfinite(column))
        return;
    const std::size_t lineIndex = std::size_t(std::clamp(row, 0.0, double(m_lines.size() - 1)));
    CGridLine& line = m_lines[lineIndex];

    std::size_t start = std::size_t(std::clamp(column, 0.0, double(kLongestLine)));
    const auto isTaken = [&](std::size_t at) { return at < line.size() && !line[at].IsBlank(); };
    for (bool moved = true; moved;)
    {
        moved = false;
        for (std::size_t at = start == 0 ? 0 : start - 1; at < start + text.size(); ++at)
        {
            // A neighbour to the left keeps a blank between itself and this text, too.
            if (isTaken(at))
            {
                start = at + 2;
                moved = true;
            }
        }
    }
    if (start + text.size() > kLongestLine)
        return;
    if (line.size() < start + text.size())
        line.resize(start + text.size());
    std::ranges::copy(text, line.begin() + std::ptrdiff_t(start));
}
