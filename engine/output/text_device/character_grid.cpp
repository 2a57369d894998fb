#include "engine/output/text_device/character_grid.h"

#include "platform/text.h"

#include <cmath>

namespace
{
/// The most columns a line may grow to, for text that runs off the page's right edge.
constexpr std::size_t kLongestLine = 4096;
constexpr std::size_t kMostLines = 1000;
} // namespace

char16_t MakePrintable(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit < 0xA0) ? u' ' : unit;
}

void CCharacterGrid::BeginPage(double, double height)
{
    const double lines = std::ceil(height / kLineHeight - 1e-6);
    m_lines.assign(std::clamp<std::size_t>(std::isfinite(lines) && lines > 0 ? std::size_t(lines) : 1, 1, kMostLines),
                   {});
}

CTextMetrics CCharacterGrid::MeasureText(const CFontSpec&, CStringView text)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters)
        NextCodePoint(text, at);
    return {double(characters) * kColumnWidth, kLineHeight * 0.8, kLineHeight * 0.2};
}

void CCharacterGrid::DrawText(const CTextRun& run)
{
    if (m_lines.empty())
        return;
    // The line whose cell holds the text's baseline.
    const double top = run.origin.y - kLineHeight * 0.8;
    const double row = std::round(top / kLineHeight), column = std::round(run.origin.x / kColumnWidth);
    if (!std::isfinite(row) || !std::isfinite(column))
        return;
    const std::size_t lineIndex = std::size_t(std::clamp(row, 0.0, double(m_lines.size() - 1)));
    CGridLine& line = m_lines[lineIndex];

    CString text;
    for (const char16_t unit : run.text)
        text += MakePrintable(unit);
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    if (text.empty())
        return;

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
    const bool bold = run.font.weight >= 600;
    for (std::size_t i = 0; i < text.size(); ++i)
        line[start + i] = {text[i], bold, run.font.italic, run.font.underline};
}
