// Bitmaps.
#include "components/metafile/dib.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/image_reduction.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

#include <cmath>

namespace
{
/// The part of the image that the source rectangle covers; none when they do not meet.
std::optional<CMetaImage> Crop(const CMetaImage& image, std::int64_t x, std::int64_t y, std::int64_t width,
                               std::int64_t height)
{
    const std::int64_t left = std::clamp<std::int64_t>(x, 0, image.width);
    const std::int64_t top = std::clamp<std::int64_t>(y, 0, image.height);
    const std::int64_t right = std::clamp<std::int64_t>(x + width, 0, image.width);
    const std::int64_t bottom = std::clamp<std::int64_t>(y + height, 0, image.height);
    if (right <= left || bottom <= top)
        return std::nullopt;
    if (left == 0 && top == 0 && right == image.width && bottom == image.height)
        return image;
    CMetaImage part{static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top), {}};
    part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (std::int64_t row = top; row < bottom; ++row)
    {
        const auto start = image.pixels.begin() + row * image.width;
        part.pixels.insert(part.pixels.end(), start + left, start + right);
    }
    return part;
}

void ScaleAlpha(CMetaImage& image, std::uint32_t alpha)
{
    for (std::uint32_t& pixel : image.pixels)
    {
        std::uint32_t scaled = 0;
        for (int shift = 0; shift < 32; shift += 8)
            scaled |= ((pixel >> shift & 0xFF) * alpha / 255) << shift;
        pixel = scaled;
    }
}

} // namespace

bool CPlayback::PlayBitmap(const CEmfRecord& record)
{
    // BitBlt, StretchBlt and AlphaBlend share one layout; StretchDIBits and SetDIBitsToDevice have their own.
    std::int64_t xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxSrc, cySrc;
    std::uint32_t rop = RasterOp::SrcCopy, infoAt, infoSize, bitsAt, bitsSize;
    bool withAlpha = false;
    std::uint32_t constantAlpha = 255;
    switch (record.GetType())
    {
    case Emr::BitBlt:
    case Emr::StretchBlt:
    case Emr::AlphaBlend:
        xDest = record.I32(24), yDest = record.I32(28), cxDest = record.I32(32), cyDest = record.I32(36);
        xSrc = record.I32(44), ySrc = record.I32(48);
        infoAt = record.U32(84), infoSize = record.U32(88), bitsAt = record.U32(92), bitsSize = record.U32(96);
        cxSrc = cxDest, cySrc = cyDest;
        if (record.GetType() != Emr::BitBlt)
            cxSrc = record.I32(100), cySrc = record.I32(104);
        if (record.GetType() == Emr::AlphaBlend)
        {
            constantAlpha = record.U8(42);
            withAlpha = (record.U8(43) & 1) != 0;
        }
        else
            rop = record.U32(40);
        break;
    case Emr::StretchDIBits:
        xDest = record.I32(24), yDest = record.I32(28), xSrc = record.I32(32), ySrc = record.I32(36);
        cxSrc = record.I32(40), cySrc = record.I32(44);
        infoAt = record.U32(48), infoSize = record.U32(52), bitsAt = record.U32(56), bitsSize = record.U32(60);
        rop = record.U32(68), cxDest = record.I32(72), cyDest = record.I32(76);
        break;
    case Emr::SetDIBitsToDevice:
        xDest = record.I32(24), yDest = record.I32(28), xSrc = record.I32(32), ySrc = record.I32(36);
        cxSrc = cxDest = record.I32(40), cySrc = cyDest = record.I32(44);
        infoAt = record.U32(48), infoSize = record.U32(52), bitsAt = record.U32(56), bitsSize = record.U32(60);
        break;
    default:
        return false;
    }

    const RECT dest{ClampToInt(xDest), ClampToInt(yDest), ClampToInt(xDest + cxDest), ClampToInt(yDest + cyDest)};
    if (infoSize == 0 || bitsSize == 0)
    {
        // No source: the operation paints the brush, or black or white.
        const CMetaPath area = RectPath(dest);
        if (rop == RasterOp::PatCopy && m_state.brush)
            FillWith(area, std::get<CGdiBrush>(*m_state.brush));
        else if (rop == RasterOp::Blackness || rop == RasterOp::Whiteness)
            FillRect(area, rop == RasterOp::Blackness ? kBlack : kWhite);
        return true;
    }
    if (rop == RasterOp::DstCopy || cxSrc == 0 || cySrc == 0)
        return true;

    const CByteView info = record.Span(infoAt, infoSize);
    std::optional<CMetaImage> image = DecodeDib(info, record.Span(bitsAt, bitsSize), withAlpha);
    if (!image)
        return true;
    // Source rows of a bottom-up bitmap count from its last row.
    const bool bottomUp =
        info.size() >= 12 && ReadLittleEndian<std::int32_t>(info, 8) > 0 && record.GetType() == Emr::StretchDIBits;
    const std::int64_t top = bottomUp ? image->height - ySrc - std::abs(cySrc) : ySrc;
    std::optional<CMetaImage> part = Crop(*image, std::min(xSrc, xSrc + cxSrc), top, std::abs(cxSrc), std::abs(cySrc));
    if (!part)
        return true;
    if (constantAlpha < 255)
        ScaleAlpha(*part, constantAlpha);
    // A picture wider or taller than a back end can draw is shown as coarsely as it can be.
    if (part->width > kLargestImageSide || part->height > kLargestImageSide)
        part = ReduceImage(*part, (part->width + kLargestImageSide - 1) / kLargestImageSide,
                           (part->height + kLargestImageSide - 1) / kLargestImageSide);

    // A negative source width or height mirrors the picture.
    const double sx = double(cxDest) / part->width, sy = double(cyDest) / part->height;
    const CAffine toLogical{cxSrc < 0 ? -sx : sx,
                            0,
                            0,
                            cySrc < 0 ? -sy : sy,
                            double(cxSrc < 0 ? xDest + cxDest : xDest),
                            double(cySrc < 0 ? yDest + cyDest : yDest)};
    ApplyClip();
    m_backend.DrawImage(*part, m_transform.After(toLogical));
    return true;
}
