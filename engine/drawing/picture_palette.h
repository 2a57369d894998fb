// The palettes of pictures with fewer than 24 bits a pixel, and the nearest colour on them.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <unordered_map>

struct CRgb
{
    int red, green, blue;
};

CRgb Channels(std::uint32_t pixel);

/// Whether a colour shows as white, rather than black, with one bit a pixel.
bool IsLight(CRgb color);

/// The nearest colour of a palette: the 16 standard colours, or 256 chosen for a picture.
class CPalette
{
public:
    /// The 16 colours of 4 bits a pixel.
    CPalette();

    /// 256 colours for the picture laid over white: its own colours when it has no more than that, else as many
    /// found by median cut, so that the few colours of a report page keep their tones.
    explicit CPalette(const CMetaImage& image);

    const std::vector<CRgb>& GetColors() const { return m_colors; }

    /// A palette of the picture's own colours answers each exactly. Otherwise colours that differ only in their
    /// lowest three bits share their answer.
    std::uint8_t Nearest(CRgb color);

private:
    /// Whether the picture has no more colours than the palette holds; if so, they are the palette.
    bool FindExactColors(const CMetaImage& image);
    /// Readers and stored files expect a table of all 256 entries; the spare ones are never used.
    void PadToFullTable();
    std::int16_t Search(CRgb color) const;

    std::vector<CRgb> m_colors;
    std::unordered_map<std::uint32_t, std::uint8_t> m_exact;
    std::pair<std::uint32_t, std::uint8_t> m_lastExact{~0U, 0}; ///< no colour packs to all ones
    std::vector<std::int16_t> m_nearest = std::vector<std::int16_t>(1 << 15, -1);
};

/// A picture of palette indices, one byte a pixel, rows from the top.
struct CIndexedImage
{
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<COLORREF> palette;
};

/// The pixels over white on a palette: black and white for 1 bit, the 16 standard colours for 4 bits, and 256 of
/// the picture's own colours for 8 bits.
CIndexedImage Quantise(const CMetaImage& image, int bits);

/// One row of palette indices of 1, 2, 4 or 8 bits, packed as tightly as the depth allows, the first pixel in the
/// highest bits.
void PackIndices(const std::uint8_t* indices, std::int32_t width, int bitDepth, std::uint8_t* row);
