/*
 * Writes a picture as an RTF group with its bytes in hexadecimal. PNG and JPEG bytes go in without
 * any stated size, while the metafile and bitmap forms also give dimensions, which they take from
 * the object's properties and, for a bitmap, from its header too.
 */
#include "office_exports/rtf/rtf_picture.h"

#include "frame/string_helpers.h"
#include "office_exports/rtf/rtf_text.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/little_endian.h"

namespace
{
constexpr int kScreenResolution = 96;
}

CString CRTFPicture::Write(int pictureCode) const
{
    if (pictureCode == Delivery::WindowsMetafile)
        return WriteMetafile();
    if (pictureCode == Delivery::Bitmap)
        return WriteDib();
    return Format(u"{\\*\\shppict{\\pict\\picscaled\\%sblip\n%s}}", pictureCode == Delivery::PNG ? u"png" : u"jpeg",
                  ToHexString(m_data));
}

CString CRTFPicture::WriteMetafile() const
{
    const CRect box = m_properties.GetRect(u"PaintRect.SCM");
    // A metafile's \picw and \pich count hundredths of a millimetre, its goals twips.
    const CRect hundredths{box.left / 10, box.top / 10, box.right / 10, box.bottom / 10};
    return Format(uR"({\pict\wmetafile8\picw%d\pich%d\picwgoal%d\pichgoal%d\picbmp\picbpp%d %s})", hundredths.Width(),
                  hundredths.Height(), ToTwips(box).Width(), ToTwips(box).Height(),
                  m_properties.GetInt(u"Picture/BitsPerPixel", 8), ToHexString(m_data));
}

CString CRTFPicture::WriteDib() const
{
    constexpr std::size_t kHeaderSize = 40, kWidthOffset = 4, kPlanesOffset = 12, kBitCountOffset = 14;
    if (m_data.size() < kHeaderSize)
        throw CException(u"A bitmap lacks its header.");
    const std::int64_t width = ReadLittleEndian<std::int32_t>(m_data, kWidthOffset);
    const int bitCount = ReadLittleEndian<std::uint16_t>(m_data, kBitCountOffset);
    // Rows of a bitmap fill whole groups of 32 bits: 5 pixels of 24 bits need 120 bits, so (120 +
    // 31) / 32 * 4 gives 16 bytes.
    const CString bitmap =
        Format(uR"(\wbmbitspixel%d\wbmplanes%d\wbmwidthbytes%d)", bitCount,
               ReadLittleEndian<std::uint16_t>(m_data, kPlanesOffset), (width * bitCount + 31) / 32 * 4);

    // The goal is the size at the screen's resolution; the scale takes it back to the object's.
    const int stated = m_properties.GetInt(u"Picture/Resolution");
    // A value of 0 or less must not reach the division below.
    const std::int64_t resolution = stated > 0 ? stated : kScreenResolution;
    // At 300 dots per inch the scale is 9600 / 300 = 32 percent, and a width of 1440 twips gets
    // the goal 4500, of which 32 percent are 1440 again.
    const std::int64_t scale = std::int64_t{kScreenResolution} * 100 / resolution;
    const CRect pixels = m_properties.GetRect(u"Picture/Rect.Pixel");
    const CRect twips = ToTwips(m_properties.GetRect(u"PaintRect.SCM"));
    return Format(uR"({\pict\dibitmap0%s\picw%d\pich%d\picwgoal%d\pichgoal%d\picscalex%d\picscaley%d %s})", bitmap,
                  pixels.Width(), pixels.Height(), resolution * twips.Width() / kScreenResolution,
                  resolution * twips.Height() / kScreenResolution, scale, scale, ToHexString(m_data));
}
