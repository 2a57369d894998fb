#include "platform/metafile_handle.h"

#include "platform/little_endian.h"

std::unique_ptr<CEnhMetaFile> SetEnhMetaFileBits(CByteArray bytes)
{
    constexpr std::size_t kSmallestHeader = 88, kSizeOffset = 4, kSignatureOffset = 40;
    constexpr std::uint32_t kHeaderRecord = 1, kSignature = 0x464D4520;
    if (bytes.size() < kSmallestHeader || ReadLittleEndian<std::uint32_t>(bytes, 0) != kHeaderRecord ||
        ReadLittleEndian<std::uint32_t>(bytes, kSignatureOffset) != kSignature)
        return nullptr;
    const std::size_t headerSize = ReadLittleEndian<std::uint32_t>(bytes, kSizeOffset);
    if (headerSize < kSmallestHeader || headerSize > bytes.size())
        return nullptr;
    return std::make_unique<CEnhMetaFile>(CEnhMetaFile{std::move(bytes)});
}
