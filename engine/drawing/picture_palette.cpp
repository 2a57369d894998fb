#include "engine/drawing/picture_palette.h"

#include "engine/drawing/picture_codecs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

namespace
{
constexpr std::size_t kMostColors = 256;

struct CBucket
{
    std::uint64_t count = 0, red = 0, green = 0, blue = 0;
    std::uint32_t candidate = 0;
    std::uint64_t votes = 0;
};

std::size_t Key(CRgb color)
{
    return std::size_t(color.red >> 3) << 10 | std::size_t(color.green >> 3) << 5 | std::size_t(color.blue >> 3);
}

std::uint32_t Packed(CRgb color)
{
    return std::uint32_t(color.red) << 16 | std::uint32_t(color.green) << 8 | std::uint32_t(color.blue);
}

/// A flat colour that most of the box's pixels have stays as it is; a spread of colours gives its mean.
CRgb GetBoxColor(std::span<const std::uint16_t> box, const std::vector<CBucket>& buckets)
{
    std::uint64_t count = 0, red = 0, green = 0, blue = 0;
    const CBucket* largest = &buckets[box.front()];
    for (const std::uint16_t key : box)
    {
        const CBucket& bucket = buckets[key];
        count += bucket.count, red += bucket.red, green += bucket.green, blue += bucket.blue;
        if (bucket.count > largest->count)
            largest = &bucket;
    }
    // The vote's margin shows the winner to have a clear majority of its bucket.
    if (2 * largest->count >= count && 4 * largest->votes >= largest->count)
    {
        const std::uint32_t packed = largest->candidate;
        return {int(packed >> 16), int(packed >> 8 & 0xFF), int(packed & 0xFF)};
    }
    return {int(red / count), int(green / count), int(blue / count)};
}

/// Splits the colours into at most 256 boxes: each time the box whose pixels spread widest along one channel,
/// at the median pixel along that channel.
std::vector<std::span<std::uint16_t>> SplitByMedianCut(std::vector<std::uint16_t>& keys,
                                                       const std::vector<CBucket>& buckets)
{
    const auto channel = [](std::uint16_t key, int which) { return (key >> (10 - 5 * which)) & 31; };
    std::vector<std::span<std::uint16_t>> boxes{std::span(keys)};
    while (boxes.size() < kMostColors)
    {
        std::size_t widest = boxes.size();
        int widestChannel = 0;
        double widestScore = 0;
        for (std::size_t index = 0; index < boxes.size(); ++index)
        {
            if (boxes[index].size() < 2)
                continue;
            std::uint64_t pixels = 0;
            std::array<int, 3> low{31, 31, 31}, high{0, 0, 0};
            for (const std::uint16_t key : boxes[index])
            {
                pixels += buckets[key].count;
                for (int which = 0; which < 3; ++which)
                    low[which] = std::min(low[which], channel(key, which)),
                    high[which] = std::max(high[which], channel(key, which));
            }
            for (int which = 0; which < 3; ++which)
            {
                const double score = double(high[which] - low[which]) * double(pixels);
                if (score > widestScore)
                    widest = index, widestChannel = which, widestScore = score;
            }
        }
        if (widest == boxes.size())
            break;
        std::span<std::uint16_t> box = boxes[widest];
        std::ranges::sort(box, {}, [&](std::uint16_t key) { return channel(key, widestChannel); });
        std::uint64_t total = 0, half = 0;
        for (const std::uint16_t key : box)
            total += buckets[key].count;
        std::size_t cut = 0;
        while (cut + 1 < box.size() && (half += buckets[box[cut]].count) * 2 < total)
            ++cut;
        // Both halves keep at least one colour.
        cut = std::clamp<std::size_t>(cut + 1, 1, box.size() - 1);
        boxes[widest] = box.first(cut);
        boxes.push_back(box.subspan(cut));
    }
    return boxes;
}
} // namespace

CRgb Channels(std::uint32_t pixel)
{
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

bool IsLight(CRgb color)
{
    // Weighted as the eye sees the channels: green counts most, blue least.
    return color.red * 3 + color.green * 6 + color.blue >= 1280;
}

CPalette::CPalette()
{
    for (const std::uint32_t color :
         {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0xC0C0C0u, 0x808080u, 0xFF0000u,
          0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
        m_colors.push_back(Channels(color));
}

CPalette::CPalette(const CMetaImage& image)
{
    if (FindExactColors(image))
        return;
    // Colours at five bits a channel, with the sums of the exact colours that fall into each and the one that
    // most of them are, if any. A page is mostly runs of one colour.
    std::vector<CBucket> buckets(std::size_t(1) << 15);
    for (std::size_t start = 0, end = 0; start < image.pixels.size(); start = end)
    {
        while (end < image.pixels.size() && image.pixels[end] == image.pixels[start])
            ++end;
        const std::uint64_t run = end - start;
        const CRgb color = Channels(OverWhite(image.pixels[start]));
        CBucket& bucket = buckets[Key(color)];
        bucket.count += run;
        bucket.red += run * std::uint64_t(color.red), bucket.green += run * std::uint64_t(color.green),
            bucket.blue += run * std::uint64_t(color.blue);
        // A majority vote: the colour that more than half of the bucket's pixels have wins it.
        if (bucket.candidate == Packed(color))
            bucket.votes += run;
        else if (bucket.votes >= run)
            bucket.votes -= run;
        else
            bucket.candidate = Packed(color), bucket.votes = run - bucket.votes;
    }
    std::vector<std::uint16_t> keys;
    for (std::size_t key = 0; key < buckets.size(); ++key)
    {
        if (buckets[key].count > 0)
            keys.push_back(static_cast<std::uint16_t>(key));
    }
    for (const std::span<std::uint16_t> box : SplitByMedianCut(keys, buckets))
        m_colors.push_back(GetBoxColor(box, buckets));
    PadToFullTable();
}

std::uint8_t CPalette::Nearest(CRgb color)
{
    if (!m_exact.empty())
    {
        // Neighbouring pixels mostly share their colour.
        if (Packed(color) == m_lastExact.first)
            return m_lastExact.second;
        if (const auto known = m_exact.find(Packed(color)); known != m_exact.end())
            return (m_lastExact = *known).second;
    }
    const std::size_t key = Key(color);
    if (m_nearest[key] < 0)
        m_nearest[key] = Search(color);
    return static_cast<std::uint8_t>(m_nearest[key]);
}

bool CPalette::FindExactColors(const CMetaImage& image)
{
    std::optional<std::uint32_t> previous;
    for (const std::uint32_t pixel : image.pixels)
    {
        // A page is mostly runs of one colour.
        if (pixel == previous)
            continue;
        previous = pixel;
        const CRgb color = Channels(OverWhite(pixel));
        if (m_exact.try_emplace(Packed(color), std::uint8_t(m_colors.size())).second)
        {
            if (m_colors.size() == kMostColors)
            {
                m_exact.clear();
                m_colors.clear();
                return false;
            }
            m_colors.push_back(color);
        }
    }
    PadToFullTable();
    return true;
}

void CPalette::PadToFullTable()
{
    m_colors.resize(kMostColors, CRgb{0, 0, 0});
}

std::int16_t CPalette::Search(CRgb color) const
{
    std::size_t best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < m_colors.size(); ++i)
    {
        const int dr = m_colors[i].red - color.red, dg = m_colors[i].green - color.green,
                  db = m_colors[i].blue - color.blue;
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance)
            best = i, bestDistance = distance;
    }
    return static_cast<std::int16_t>(best);
}

CIndexedImage Quantise(const CMetaImage& image, int bits)
{
    // Each pixel is put over white as it is read: a copy of a large picture would cost four times its indices.
    CIndexedImage result{image.width, image.height, {}, {}};
    result.indices.resize(image.pixels.size());
    if (bits == 1)
    {
        result.palette = {kBlack, kWhite};
        for (std::size_t i = 0; i < image.pixels.size(); ++i)
        {
            const CRgb color = Channels(OverWhite(image.pixels[i]));
            result.indices[i] = IsLight(color) ? 1 : 0;
        }
        return result;
    }
    CPalette palette = bits == 4 ? CPalette() : CPalette(image);
    for (const CRgb& color : palette.GetColors())
        result.palette.push_back(RGB(color.red, color.green, color.blue));
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        result.indices[i] = palette.Nearest(Channels(OverWhite(image.pixels[i])));
    return result;
}

void PackIndices(const std::uint8_t* indices, std::int32_t width, int bitDepth, std::uint8_t* row)
{
    if (bitDepth == 8)
    {
        std::copy_n(indices, width, row);
        return;
    }
    const int perByte = 8 / bitDepth;
    std::fill_n(row, (width + perByte - 1) / perByte, 0);
    for (std::int32_t x = 0; x < width; ++x)
        row[x / perByte] |= static_cast<std::uint8_t>(indices[x] << (8 - bitDepth * (x % perByte + 1)));
}
