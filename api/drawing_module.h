// VXDW23, the engine's drawing module.
#pragma once

#include "platform/types.h"

#include <optional>
#include <utility>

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

/// A TIFF writer that writes each page into a file as it comes, so that no page stays in memory.
using HDRAWTIFF = struct CDrawTiff*;

/// A TIFF tag with an integer value, such as 282 (X resolution) or 296 (resolution unit).
struct CTiffTag
{
    std::uint64_t tag = 0, value = 0;
};

namespace TiffCompression
{
constexpr std::int32_t None = 1;
constexpr std::int32_t CCITTRLE = 2;
constexpr std::int32_t CCITT3 = 3;
constexpr std::int32_t CCITT4 = 4;
constexpr std::int32_t LZW = 5;
constexpr std::int32_t JPEG = 7;
constexpr std::int32_t ZIP = 32946;

/// The names of the codes in the options, compared exactly.
inline constexpr std::pair<CStringView, std::int32_t> kNames[] = {
    {u"None", None}, {u"CCITTRLE", CCITTRLE}, {u"CCITT3", CCITT3}, {u"CCITT4", CCITT4},
    {u"JPEG", JPEG}, {u"ZIP", ZIP},           {u"LZW", LZW},
};

/// Nothing for a name that is not in the list.
inline std::optional<std::int32_t> FromName(CStringView name)
{
    for (const auto& [text, code] : kNames)
    {
        if (text == name)
            return code;
    }
    return std::nullopt;
}

/// Empty for a code that is not in the list.
inline CStringView NameOf(std::int32_t code)
{
    for (const auto& [text, known] : kNames)
    {
        if (known == code)
            return text;
    }
    return {};
}
} // namespace TiffCompression

extern "C"
{
    /// Null when no writer can be made.
    HDRAWTIFF DrawTiffCreate();

    /// A writer that writes each page into the file as it is added, so that memory holds one page whatever their
    /// number. The file takes the place of an earlier one of that name only when the writer is saved there; a
    /// writer that is discarded leaves the earlier file as it was. Null, with the cause in the system's error code,
    /// when the file cannot be made.
    HDRAWTIFF DrawTiffCreateFile(LPCWSTR path);

    /// Adds a page: a packed bitmap, a PNG or a JPEG picture. Answers the writer to go on with; null when the page
    /// could not be added, and then the writer is gone.
    HDRAWTIFF DrawTiffAppendPage(HDRAWTIFF writer, const std::uint8_t* picture, std::uint64_t size,
                                 std::int32_t compression, std::int32_t quality, std::uint32_t tagCount,
                                 const CTiffTag* tags);

    /// Writes the pages into the file: for a writer made for a file, that file alone. Non-zero on success; the writer
    /// is used up either way.
    std::int32_t DrawTiffSave(HDRAWTIFF writer, LPCWSTR path);

    /// Drops the writer and its pages.
    void DrawTiffDiscard(HDRAWTIFF writer);

    /// Converts a picture file, cropping its blank margin down to the frame width. 0 is success.
    std::int32_t DrawConvertPicture(LPCWSTR source, LPCWSTR target, std::uint32_t count,
                                    const CConvertParameter* parameters);
}
