// Enhanced metafile records written byte by byte, as another program would record them.
#pragma once

#include "platform/little_endian.h"
#include "platform/types.h"

#include <cstdint>
#include <initializer_list>

/// One record of 32-bit fields.
inline CByteArray Record(std::uint32_t type, std::initializer_list<std::int32_t> fields)
{
    CByteArray record;
    AppendLittleEndian(record, type);
    AppendLittleEndian(record, static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (const std::int32_t field : fields)
        AppendLittleEndian(record, field);
    return record;
}
