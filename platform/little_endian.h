// Numbers in the byte order of the Windows file formats.
#pragma once

#include "platform/types.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little);

/// The caller has made sure that the value lies inside the bytes.
template <class Value>
Value ReadLittleEndian(CByteView bytes, std::size_t offset)
{
    Value value;
    std::memcpy(&value, bytes.subspan(offset, sizeof value).data(), sizeof value);
    return value;
}

template <class Value>
void WriteLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, Value value)
{
    std::memcpy(bytes.subspan(offset, sizeof value).data(), &value, sizeof value);
}

template <class Value>
void AppendLittleEndian(CByteArray& bytes, Value value)
{
    bytes.resize(bytes.size() + sizeof value);
    WriteLittleEndian(bytes, bytes.size() - sizeof value, value);
}
