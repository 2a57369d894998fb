#include "components/metafile/flood_area.h"

#include <algorithm>
#include <cstdlib>

namespace
{
/// How far a pixel may lie from the surface's colour and still be part of it: an eighth of each channel's range.
constexpr int kSurfaceTolerance = 32;

struct CRgb
{
    int red = 0, green = 0, blue = 0;
};

/// A premultiplied pixel as it shows over the white page.
CRgb Shown(std::uint32_t pixel)
{
    const int cover = 255 - int(pixel >> 24);
    return {int((pixel >> 16) & 0xFF) + cover, int((pixel >> 8) & 0xFF) + cover, int(pixel & 0xFF) + cover};
}

int Distance(CRgb a, CRgb b)
{
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

class CFloodArea
{
public:
    CFloodArea(const CMetaImage& raster, const CFloodFill& flood, CRgb seed)
        : m_raster(raster), m_color{GetRValue(flood.color), GetGValue(flood.color), GetBValue(flood.color)},
          m_bSurface(flood.isSurface), m_nBorderReach(Distance(seed, m_color)),
          m_mask(std::size_t(raster.width) * std::size_t(raster.height), 0)
    {
    }

    /// Whether the seed itself can be filled: a border fill that starts on its border fills nothing.
    bool CanStart(std::int64_t x, std::int64_t y) const { return Belongs(x, y); }

    /// Scanline fill: each run of the area is found once, and the rows above and below are searched along it.
    std::vector<std::uint8_t> Fill(std::int64_t x, std::int64_t y)
    {
        std::vector<std::pair<std::int64_t, std::int64_t>> pending{{x, y}};
        while (!pending.empty())
        {
            const auto [seedX, row] = pending.back();
            pending.pop_back();
            if (!Belongs(seedX, row))
                continue;
            std::int64_t left = seedX, right = seedX;
            while (left > 0 && Belongs(left - 1, row))
                --left;
            while (right + 1 < m_raster.width && Belongs(right + 1, row))
                ++right;
            std::fill_n(m_mask.begin() + Index(left, row), right - left + 1, std::uint8_t{255});
            for (const std::int64_t next : {row - 1, row + 1})
            {
                if (next < 0 || next >= m_raster.height)
                    continue;
                for (std::int64_t at = left; at <= right; ++at)
                {
                    if (Belongs(at, next) && (at == left || !Belongs(at - 1, next)))
                        pending.emplace_back(at, next);
                }
            }
        }
        return std::move(m_mask);
    }

private:
    std::size_t Index(std::int64_t x, std::int64_t y) const { return std::size_t(y * m_raster.width + x); }

    bool Belongs(std::int64_t x, std::int64_t y) const
    {
        const std::size_t index = Index(x, y);
        if (m_mask[index] != 0)
            return false;
        const int distance = Distance(Shown(m_raster.pixels[index]), m_color);
        // A smoothed border pixel stops the fill when it is at least half-way from the seed's colour to the border's.
        return m_bSurface ? distance <= kSurfaceTolerance : 2 * distance > m_nBorderReach;
    }

    const CMetaImage& m_raster;
    CRgb m_color;
    bool m_bSurface;
    int m_nBorderReach;
    std::vector<std::uint8_t> m_mask;
};
} // namespace

std::vector<std::uint8_t> FindFloodArea(const CMetaImage& raster, std::int64_t x, std::int64_t y,
                                        const CFloodFill& flood)
{
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height ||
        raster.pixels.size() != std::size_t(raster.width) * std::size_t(raster.height))
        return {};
    CFloodArea area(raster, flood, Shown(raster.pixels[std::size_t(y * raster.width + x)]));
    if (!area.CanStart(x, y))
        return {};
    return area.Fill(x, y);
}
