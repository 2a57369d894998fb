/*
 * Unpacks a metafile comment of the engine: it checks the request and the header, then copies the
 * records behind the header into a global memory block, which is left to the caller.
 */
#include "api/metafile_comments.h"

#include <cstring>

namespace
{
constexpr std::int32_t kUnknownComment = -1, kNoMemory = -2;
}

std::int32_t OutResolveComment(const std::uint8_t* data, HGLOBAL* records, std::int32_t code)
{
    if (!data || !records || code != kResolveToRecords)
        return kUnknownComment;
    const CByteView header(data, kEngineCommentHeader);
    if (ReadLittleEndian<std::uint32_t>(header, 0) != kEngineCommentId ||
        ReadLittleEndian<std::uint16_t>(header, 4) != kEngineCommentKind)
        return kUnknownComment;
    const std::uint32_t length = ReadLittleEndian<std::uint32_t>(header, 8);
    // Success without a block: *records keeps its former value.
    if (length == 0)
        return 0;
    HGLOBAL block = GlobalAlloc(length);
    if (!block)
        return kNoMemory;
    std::memcpy(GlobalLock(block), data + kEngineCommentHeader, length);
    GlobalUnlock(block);
    *records = block;
    return 0;
}
