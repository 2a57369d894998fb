// Bitmaps: the block transfers, stretched, blended, masked, keyed by a colour or laid on a parallelogram.
#include "components/metafile/dib.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/image_reduction.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

#include <cmath>

/// What a transfer record says, in logical units of the destination and pixels of the source.
struct CBlit
{
    std::int64_t xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
    std::int64_t xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
    std::uint32_t rop = RasterOp::SrcCopy; ///< with a mask: the foreground's in the low bytes, the background's on top
    CByteView info, bits;
    CByteView maskInfo, maskBits;
    std::int64_t xMask = 0, yMask = 0;
    bool withAlpha = false;
    std::uint32_t constantAlpha = 255;
    std::optional<COLORREF> transparent;
    std::optional<std::array<POINT, 3>> parallelogram; ///< the corners of the source's top left, top right, bottom left
    bool rowsFromBottom = false;                       ///< the source's rows count from a bottom-up bitmap's last row
};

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

std::uint32_t RgbOf(std::uint32_t pixel)
{
    return pixel & 0xFFFFFF;
}

/// The ternary raster operation's code: what it makes of source, brush and page.
std::uint8_t OperationCode(std::uint32_t rop)
{
    return static_cast<std::uint8_t>(rop >> 16);
}

namespace Code
{
constexpr std::uint8_t Blackness = 0x00, NotSrcCopy = 0x33, SrcInvert = 0x66, SrcAnd = 0x88, DstCopy = 0xAA,
                       SrcCopy = 0xCC, SrcPaint = 0xEE, PatCopy = 0xF0, Whiteness = 0xFF;
}

/// A source pixel as an operation leaves it on a page that devices without raster operations draw over: the
/// page shows where the operation would keep it. Combining with a page that is not white is beyond them.
std::uint32_t Operate(std::uint8_t code, std::uint32_t pixel, std::uint32_t brush)
{
    switch (code)
    {
    case Code::DstCopy:
        return 0;
    case Code::Blackness:
        return 0xFF000000u;
    case Code::Whiteness:
        return 0xFFFFFFFFu;
    case Code::PatCopy:
        return brush;
    case Code::NotSrcCopy:
        return (pixel & 0xFF000000u) | (~pixel & 0xFFFFFF);
    case Code::SrcAnd: // white keeps the page
        return RgbOf(pixel) == 0xFFFFFF ? 0 : pixel;
    case Code::SrcPaint:
    case Code::SrcInvert: // black keeps the page
        return RgbOf(pixel) == 0 ? 0 : pixel;
    default:
        return pixel;
    }
}

std::uint32_t Opaque(COLORREF color)
{
    return 0xFF000000u | std::uint32_t(GetRValue(color)) << 16 | std::uint32_t(GetGValue(color)) << 8 |
           std::uint32_t(GetBValue(color));
}

/// The offsets of the source bitmap's header and bits, and their sizes, from `at` on.
void ReadSource(const CEmfRecord& record, std::size_t at, CByteView& info, CByteView& bits)
{
    const std::uint32_t infoAt = record.U32(at), infoSize = record.U32(at + 4);
    const std::uint32_t bitsAt = record.U32(at + 8), bitsSize = record.U32(at + 12);
    if (infoSize == 0 || bitsSize == 0)
        return;
    info = record.Span(infoAt, infoSize);
    bits = record.Span(bitsAt, bitsSize);
}

/// BitBlt, StretchBlt, AlphaBlend, TransparentBlt and MaskBlt share the layout up to the source's size.
CBlit ReadBlockTransfer(const CEmfRecord& record)
{
    const std::uint32_t type = record.GetType();
    CBlit blit;
    blit.xDest = record.I32(24), blit.yDest = record.I32(28), blit.cxDest = record.I32(32),
    blit.cyDest = record.I32(36);
    blit.xSrc = record.I32(44), blit.ySrc = record.I32(48);
    ReadSource(record, 84, blit.info, blit.bits);
    blit.cxSrc = blit.cxDest, blit.cySrc = blit.cyDest;
    const bool hasSourceSize = type == Emr::StretchBlt || type == Emr::AlphaBlend || type == Emr::TransparentBlt;
    if (hasSourceSize)
        blit.cxSrc = record.I32(100), blit.cySrc = record.I32(104);
    if (type == Emr::AlphaBlend)
    {
        blit.constantAlpha = record.U8(42);
        blit.withAlpha = (record.U8(43) & 1) != 0;
    }
    else if (type == Emr::TransparentBlt)
        blit.transparent = record.U32(40) & 0xFFFFFF;
    else
        blit.rop = record.U32(40);
    if (type == Emr::MaskBlt)
    {
        blit.xMask = record.I32(100), blit.yMask = record.I32(104);
        ReadSource(record, 112, blit.maskInfo, blit.maskBits);
    }
    return blit;
}

CBlit ReadParallelogramTransfer(const CEmfRecord& record)
{
    CBlit blit;
    blit.parallelogram = std::array<POINT, 3>{record.Point(24), record.Point(32), record.Point(40)};
    blit.xSrc = record.I32(48), blit.ySrc = record.I32(52), blit.cxSrc = record.I32(56), blit.cySrc = record.I32(60);
    ReadSource(record, 96, blit.info, blit.bits);
    blit.xMask = record.I32(112), blit.yMask = record.I32(116);
    ReadSource(record, 124, blit.maskInfo, blit.maskBits);
    // Where the mask is clear, the page stays.
    blit.rop = RasterOp::SrcCopy | std::uint32_t(Code::DstCopy) << 24;
    return blit;
}

/// StretchDIBits and SetDIBitsToDevice: the source counts its rows as the bitmap stores them.
CBlit ReadDibTransfer(const CEmfRecord& record)
{
    CBlit blit;
    blit.xDest = record.I32(24), blit.yDest = record.I32(28), blit.xSrc = record.I32(32), blit.ySrc = record.I32(36);
    blit.cxSrc = record.I32(40), blit.cySrc = record.I32(44);
    ReadSource(record, 48, blit.info, blit.bits);
    blit.rowsFromBottom = blit.info.size() >= 12 && ReadLittleEndian<std::int32_t>(blit.info, 8) > 0;
    if (record.GetType() == Emr::StretchDIBits)
        blit.rop = record.U32(68), blit.cxDest = record.I32(72), blit.cyDest = record.I32(76);
    else
        blit.cxDest = blit.cxSrc, blit.cyDest = blit.cySrc, blit.rowsFromBottom = false;
    return blit;
}

std::optional<CBlit> ReadBlit(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::BitBlt:
    case Emr::StretchBlt:
    case Emr::AlphaBlend:
    case Emr::TransparentBlt:
    case Emr::MaskBlt:
        return ReadBlockTransfer(record);
    case Emr::PlgBlt:
        return ReadParallelogramTransfer(record);
    case Emr::StretchDIBits:
    case Emr::SetDIBitsToDevice:
        return ReadDibTransfer(record);
    default:
        return std::nullopt;
    }
}
} // namespace

bool CPlayback::PlayBitmap(const CEmfRecord& record)
{
    const std::optional<CBlit> blit = ReadBlit(record);
    if (!blit)
        return false;
    if (blit->info.empty())
        PaintWithoutSource(*blit);
    else if (std::optional<CMetaImage> part = DecodeSourcePart(*blit))
        DrawSourcePart(*blit, *part);
    return true;
}

void CPlayback::PaintWithoutSource(const CBlit& blit)
{
    // No source: the operation paints the brush, or black or white.
    if (blit.parallelogram)
        return;
    const RECT dest{ClampToInt(blit.xDest), ClampToInt(blit.yDest), ClampToInt(blit.xDest + blit.cxDest),
                    ClampToInt(blit.yDest + blit.cyDest)};
    const CMetaPath area = RectPath(dest);
    const std::uint8_t code = OperationCode(blit.rop);
    if (code == Code::PatCopy && m_state.brush)
        FillWith(area, std::get<CGdiBrush>(*m_state.brush));
    else if (code == Code::Blackness || code == Code::Whiteness)
        FillRect(area, code == Code::Blackness ? kBlack : kWhite);
}

std::optional<CMetaImage> CPlayback::DecodeSourcePart(const CBlit& blit) const
{
    if (OperationCode(blit.rop) == Code::DstCopy && blit.maskInfo.empty())
        return std::nullopt;
    if (blit.cxSrc == 0 || blit.cySrc == 0)
        return std::nullopt;
    std::optional<CMetaImage> image = DecodeDib(blit.info, blit.bits, blit.withAlpha, blit.withAlpha);
    if (!image)
        return std::nullopt;
    const std::int64_t top = blit.rowsFromBottom ? image->height - blit.ySrc - std::abs(blit.cySrc) : blit.ySrc;
    const std::int64_t left = std::min(blit.xSrc, blit.xSrc + blit.cxSrc);
    std::optional<CMetaImage> part = Crop(*image, left, top, std::abs(blit.cxSrc), std::abs(blit.cySrc));
    if (!part)
        return std::nullopt;
    ApplyOperation(blit, *part, left, top);
    if (blit.constantAlpha < 255)
        ScaleAlpha(*part, blit.constantAlpha);
    // A picture wider or taller than a back end can draw is shown as coarsely as it can be.
    if (part->width > kLargestImageSide || part->height > kLargestImageSide)
        part = ReduceImage(*part, (part->width + kLargestImageSide - 1) / kLargestImageSide,
                           (part->height + kLargestImageSide - 1) / kLargestImageSide);
    return part;
}

void CPlayback::ApplyOperation(const CBlit& blit, CMetaImage& part, std::int64_t left, std::int64_t top) const
{
    if (blit.transparent)
    {
        const std::uint32_t key = RgbOf(Opaque(*blit.transparent));
        for (std::uint32_t& pixel : part.pixels)
            pixel = RgbOf(pixel) == key ? 0 : pixel;
        return;
    }
    const auto* brush = m_state.brush ? std::get_if<CGdiBrush>(m_state.brush.get()) : nullptr;
    const std::uint32_t brushPixel = brush && brush->style == BrushStyle::Solid ? Opaque(brush->color) : 0;
    const std::uint8_t foreground = OperationCode(blit.rop);
    const std::optional<CMetaImage> mask =
        blit.maskInfo.empty() ? std::nullopt : DecodeDib(blit.maskInfo, blit.maskBits);
    if (!mask)
    {
        if (foreground != Code::SrcCopy)
            for (std::uint32_t& pixel : part.pixels)
                pixel = Operate(foreground, pixel, brushPixel);
        return;
    }
    // The mask's set (white) pixels take the foreground's operation, its clear ones the background's.
    const std::uint8_t background = static_cast<std::uint8_t>(blit.rop >> 24);
    const std::int64_t dx = blit.xMask - blit.xSrc, dy = blit.yMask - blit.ySrc;
    for (std::int64_t y = 0; y < part.height; ++y)
    {
        for (std::int64_t x = 0; x < part.width; ++x)
        {
            const std::int64_t mx = left + x + dx, my = top + y + dy;
            const bool isSet = mx >= 0 && my >= 0 && mx < mask->width && my < mask->height &&
                               RgbOf(mask->pixels[std::size_t(my * mask->width + mx)]) != 0;
            std::uint32_t& pixel = part.pixels[std::size_t(y * part.width + x)];
            pixel = Operate(isSet ? foreground : background, pixel, brushPixel);
        }
    }
}

void CPlayback::DrawSourcePart(const CBlit& blit, const CMetaImage& part)
{
    CAffine toLogical;
    if (blit.parallelogram)
    {
        const auto& [p0, p1, p2] = *blit.parallelogram;
        const double w = part.width, h = part.height;
        toLogical = {(double(p1.x) - p0.x) / w,
                     (double(p1.y) - p0.y) / w,
                     (double(p2.x) - p0.x) / h,
                     (double(p2.y) - p0.y) / h,
                     double(p0.x),
                     double(p0.y)};
    }
    else
    {
        // A negative source width or height mirrors the picture.
        const double sx = double(blit.cxDest) / part.width, sy = double(blit.cyDest) / part.height;
        toLogical = {blit.cxSrc < 0 ? -sx : sx,
                     0,
                     0,
                     blit.cySrc < 0 ? -sy : sy,
                     double(blit.cxSrc < 0 ? blit.xDest + blit.cxDest : blit.xDest),
                     double(blit.cySrc < 0 ? blit.yDest + blit.cyDest : blit.yDest)};
    }
    ApplyClip();
    m_backend.DrawImage(part, m_transform.After(toLogical));
}
