#include "frame/picture_files.h"

#include "frame/exporter.h"
#include "platform/little_endian.h"
#include "platform/paths.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;

/// No other picture format begins with the size of a bitmap's info header: the plain one, or the fourth or fifth
/// version, which declare an alpha channel.
bool IsPackedBitmap(CByteView picture)
{
    constexpr std::uint32_t kHeaderSizes[] = {kInfoHeaderSize, 108, 124};
    if (picture.size() < kInfoHeaderSize)
        return false;
    const auto size = ReadLittleEndian<std::uint32_t>(picture, 0);
    return std::ranges::find(kHeaderSizes, size) != std::end(kHeaderSizes) && size <= picture.size();
}

CByteArray MakeBitmapFileHeader(CByteView bitmap)
{
    constexpr std::size_t kBitCountOffset = 14, kCompressionOffset = 16, kColorsUsedOffset = 32;
    constexpr std::uint32_t kBitFields = 3, kMasksSize = 12;
    const auto headerSize = ReadLittleEndian<std::uint32_t>(bitmap, 0);
    const auto bitCount = ReadLittleEndian<std::uint16_t>(bitmap, kBitCountOffset);
    auto colors = ReadLittleEndian<std::uint32_t>(bitmap, kColorsUsedOffset);
    if (colors == 0 && (bitCount == 1 || bitCount == 4 || bitCount == 8))
        colors = 1U << bitCount;
    // The masks follow a plain header; the later versions hold them.
    const bool masksFollow =
        headerSize == kInfoHeaderSize && ReadLittleEndian<std::uint32_t>(bitmap, kCompressionOffset) == kBitFields;

    CByteArray header{'B', 'M'};
    AppendLittleEndian(header, static_cast<std::uint32_t>(bitmap.size() + kFileHeaderSize));
    AppendLittleEndian(header, std::uint32_t{0});
    AppendLittleEndian(header, kFileHeaderSize + headerSize + (masksFollow ? kMasksSize : 0) + 4 * colors);
    return header;
}

bool IsShape(int type)
{
    return type == ObjectType::Rectangle || type == ObjectType::Line || type == ObjectType::Ellipse;
}
} // namespace

std::uint64_t WritePictureFile(IStream& picture, CStringView path)
{
    const CByteArray bytes = ReadWholeStream(picture);
    WriteWholeFile(path, {IsPackedBitmap(bytes) ? MakeBitmapFileHeader(bytes) : CByteArray(), bytes});
    return bytes.size();
}

void CPictureNames::Reset()
{
    *this = {};
}

CPictureName CPictureNames::GetName(const CRvxExporter& exporter, int type, const CPropertyNode& object,
                                    const NameMaker& makeName, bool mayShare)
{
    if (!exporter.HasPictureStream(object))
        return {};
    const CString id = object.GetString(u"ID");
    if (!mayShare || !IsShape(type) || id.empty() || object.GetInt(u"Standard Properties/LinkMode.Hex") != 0)
        return {makeName(), true};
    if (const auto known = m_mapNamesById.find(id); known != m_mapNamesById.end())
        return {known->second, false};
    return {m_mapNamesById.emplace(id, makeName()).first->second, true};
}

void CPictureNames::ForgetUnwritten(const CString& id, CStringView name)
{
    if (const auto known = m_mapNamesById.find(id); known != m_mapNamesById.end() && known->second == name)
        m_mapNamesById.erase(known);
}

CString CPictureNames::NextNumberedName(CStringView extension)
{
    return Format(u"%08lx%s", ++m_nCounter, extension);
}

CString CPictureNames::NextTemporaryName(CStringView folder)
{
    CString path = GetTempFileName(folder);
    if (path.empty())
        throw CFileException(GetLastSystemError(), folder);
    return GetFileNameFromPath(m_temporaryFiles.emplace_back(std::move(path)).GetPath());
}

CStringView GetPictureExtension(int pictureCode)
{
    return pictureCode == Delivery::Bitmap ? u".bmp" : pictureCode == Delivery::PNG ? u".png" : u".jpg";
}
