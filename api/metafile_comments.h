// The engine's private metafile comments, which its output module turns back into ordinary records.
//
// A comment's data: the identifier (4 bytes), the kind (2 bytes, 20), 2 bytes unused, the length of the records
// (4 bytes), then the records, without a header of their own.
#pragma once

#include "platform/global_memory.h"
#include "platform/little_endian.h"

constexpr std::uint32_t kEngineCommentId = 0x4C4B6843;
constexpr std::uint16_t kEngineCommentKind = 20;
constexpr std::int32_t kResolveToRecords = 34;
constexpr std::size_t kEngineCommentHeader = 12;

/// Whether the data of a comment, of that many bytes, is a private comment that holds all that it says it holds.
inline bool IsCompleteEngineComment(CByteView data)
{
    return data.size() >= kEngineCommentHeader && ReadLittleEndian<std::uint32_t>(data, 0) == kEngineCommentId &&
           ReadLittleEndian<std::uint16_t>(data, 4) == kEngineCommentKind &&
           ReadLittleEndian<std::uint32_t>(data, 8) <= data.size() - kEngineCommentHeader;
}

extern "C"
{
    /// `data` is the comment's data from its identifier on; it has been checked with IsCompleteEngineComment.
    /// Negative for a failure. Otherwise `records` holds the records that stand for the comment, or stays null;
    /// the caller frees them with GlobalFree.
    std::int32_t OutResolveComment(const std::uint8_t* data, HGLOBAL* records, std::int32_t code);
}
