#include "engine/drawing/picture_palette.h"

#include "engine/drawing/picture_codecs.h"

CRgb Channels(std::uint32_t pixel)
{
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

bool IsLight(CRgb color)
{
    // Weighted as the eye sees the channels: green counts most, blue least.
    return color.red * 3 + color.green * 6 + color.blue >= 1280;
}

CPalette::CPalette(int bits)
{
    if (bits == 4)
    {
        for (const std::uint32_t color :
             {0x000000u, 0x800000u, 0x008000u, 0x808000u, 0x000080u, 0x800080u, 0x008080u, 0xC0C0C0u, 0x808080u,
              0xFF0000u, 0x00FF00u, 0xFFFF00u, 0x0000FFu, 0xFF00FFu, 0x00FFFFu, 0xFFFFFFu})
            m_colors.push_back(Channels(color));
        return;
    }
    // A cube of six levels a channel, then greys between them.
    for (int red = 0; red < 6; ++red)
        for (int green = 0; green < 6; ++green)
            for (int blue = 0; blue < 6; ++blue)
                m_colors.push_back({red * 51, green * 51, blue * 51});
    for (int grey = 1; m_colors.size() < 256; ++grey)
        m_colors.push_back({grey * 255 / 41, grey * 255 / 41, grey * 255 / 41});
}

std::uint8_t CPalette::Nearest(CRgb color)
{
    const std::size_t key = std::size_t(color.red >> 3) << 10 | std::size_t(color.green >> 3) << 5 | (color.blue >> 3);
    if (m_nearest[key] < 0)
        m_nearest[key] = Search(color);
    return static_cast<std::uint8_t>(m_nearest[key]);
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
    CPalette palette(bits == 4 ? 4 : 8);
    for (const CRgb& color : palette.GetColors())
        result.palette.push_back(RGB(color.red, color.green, color.blue));
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        result.indices[i] = palette.Nearest(Channels(OverWhite(image.pixels[i])));
    return result;
}
