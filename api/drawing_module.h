// VXDW23, the engine's drawing module.
#pragma once

#include "platform/types.h"

namespace ConvertParameter
{
constexpr std::uint32_t Quality = 0x10000001;
constexpr std::uint32_t Resolution = 0x10000004;
constexpr std::uint32_t BitsPerPixel = 0x10000008;
constexpr std::uint32_t BackgroundColor = 0x10000010;
constexpr std::uint32_t FrameWidth = 0x10000011;
constexpr std::uint32_t TargetFormat = 0x10000016;
constexpr std::uint32_t TiffCompression = 0x20000005; ///< a text
} // namespace ConvertParameter

namespace ConvertFormat
{
constexpr std::int32_t EMF = 0;
constexpr std::int32_t JPEG = 1;
constexpr std::int32_t TIFF = 2;
constexpr std::int32_t PNG = 3;
} // namespace ConvertFormat

struct CConvertParameter
{
    std::uint32_t id;
    std::int32_t value = 0;
    LPCWSTR text = nullptr;
};
static_assert(sizeof(CConvertParameter) == 16);

extern "C"
{
    /// Converts a picture file, cropping its blank margin down to the frame width. 0 is success.
    std::int32_t DrawConvertPicture(LPCWSTR source, LPCWSTR target, std::uint32_t count,
                                    const CConvertParameter* parameters);
}
