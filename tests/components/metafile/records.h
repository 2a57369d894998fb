// Enhanced metafile records written byte by byte, as another program would record them.
#pragma once

#include "components/metafile/emf_format.h"
#include "platform/little_endian.h"
#include "platform/types.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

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

/// A reference device as GDI describes it: its size in pixels and in millimetres.
struct CDevice
{
    std::int32_t pixelsX, pixelsY, millimetresX, millimetresY;
};

constexpr CDevice kScreen{1920, 1080, 508, 286}, kPrinter{4960, 7016, 210, 297};

/// A metafile as another program records it: a frame of `width` × `height` in 1/100 mm on the device, and the
/// records, which start at offset 108.
inline std::string ForeignMetafile(std::int32_t width, std::int32_t height, const CDevice& device,
                                   const std::vector<CByteArray>& records)
{
    CByteArray body;
    for (const CByteArray& record : records)
        body.insert(body.end(), record.begin(), record.end());
    const CByteArray end = Record(Emr::Eof, {0, 16, 20});
    body.insert(body.end(), end.begin(), end.end());
    const auto pixels = [](std::int32_t hundredths, std::int32_t across, std::int32_t millimetres)
    { return static_cast<std::int32_t>(std::llround(hundredths / 100.0 * across / millimetres)) - 1; };
    CByteArray emf;
    AppendLittleEndian<std::uint32_t>(emf, Emr::Header);
    AppendLittleEndian<std::uint32_t>(emf, 108);
    for (const std::int32_t field : {0, 0, pixels(width, device.pixelsX, device.millimetresX),
                                     pixels(height, device.pixelsY, device.millimetresY), 0, 0, width - 1, height - 1})
        AppendLittleEndian(emf, field);
    AppendLittleEndian(emf, kEmfSignature);
    AppendLittleEndian(emf, kEmfVersion);
    AppendLittleEndian(emf, static_cast<std::uint32_t>(108 + body.size()));
    AppendLittleEndian(emf, static_cast<std::uint32_t>(records.size() + 2));
    AppendLittleEndian<std::uint16_t>(emf, 3);
    AppendLittleEndian<std::uint16_t>(emf, 0);
    for (const std::int32_t field : {0, 0, 0, device.pixelsX, device.pixelsY, device.millimetresX, device.millimetresY,
                                     0, 0, 0, device.millimetresX * 1000, device.millimetresY * 1000})
        AppendLittleEndian(emf, field);
    emf.insert(emf.end(), body.begin(), body.end());
    return {emf.begin(), emf.end()};
}
