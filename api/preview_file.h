// The engine's preview file, which the XPS exporter has converted: the report's pages, each as its metafile.
//
//     "RVPREVIEW1" and a zero byte, then for each page its length as 8 bytes, least significant first, and its bytes.
#pragma once

#include "platform/types.h"

namespace PreviewFile
{
constexpr std::string_view kSignature{"RVPREVIEW1\0", 11};
} // namespace PreviewFile

extern "C"
{
    /// Converts the preview file into the target, in the format named ("xps"). 0 when the target was written whole;
    /// negative for a failure, after which no target is left.
    std::int32_t OutConvertPreview(LPCWSTR preview, LPCWSTR target, LPCWSTR format);
}

/// The answers of OutConvertPreview.
namespace PreviewError
{
constexpr std::int32_t UnknownFormat = -2;
constexpr std::int32_t DamagedPreview = -3;
constexpr std::int32_t CannotWrite = -4;
} // namespace PreviewError
