// The fixed palettes of pictures with fewer than 24 bits a pixel, and the nearest colour on them.
#pragma once

#include "components/metafile/metafile_backend.h"

struct CRgb
{
    int red, green, blue;
};

CRgb Channels(std::uint32_t pixel);

/// Whether a colour shows as white, rather than black, with one bit a pixel.
bool IsLight(CRgb color);

/// The nearest colour of a fixed palette of 16 or 256 entries.
class CPalette
{
public:
    /// 4 for the sixteen colours of the screen, anything else for 256.
    explicit CPalette(int bits);

    const std::vector<CRgb>& GetColors() const { return m_colors; }

    /// Colours that differ only in their lowest three bits share their answer.
    std::uint8_t Nearest(CRgb color);

private:
    std::int16_t Search(CRgb color) const;

    std::vector<CRgb> m_colors;
    std::vector<std::int16_t> m_nearest = std::vector<std::int16_t>(1 << 15, -1);
};

/// A picture of palette indices, one byte a pixel, rows from the top.
struct CIndexedImage
{
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<COLORREF> palette;
};

/// The pixels over white on a fixed palette of 2 (black and white), 16 or 256 colours for 1, 4 or 8 bits.
CIndexedImage Quantise(const CMetaImage& image, int bitsPerPixel);
