// The text device of VXLS23, the engine's output module: pages turned into printer-control text.
#pragma once

#include "platform/metafile_handle.h"
#include "platform/stream.h"

using HTEXTJOB = struct CTextJob*;

namespace TextDeviceKey
{
constexpr CStringView Emulation = u"TTY.Emulation";     ///< "ESC/P" or one of the plain-text emulations
constexpr CStringView Destination = u"TTY.Destination"; ///< "FILE:", "FILE:" and a file name, or a device path
constexpr CStringView DefaultFilename = u"TTY.DefaultFilename";
constexpr CStringView AdvanceAfterPrint = u"TTY.AdvanceAfterPrint"; ///< "FormFeed" or "None"
/// The code page of "PlainTextANSI", a number: the engine's, numeric option 11; none or 0 is the system's.
constexpr CStringView CodePage = u"TTY.CodePage";

/// The values of Emulation; the first is the device's default, which it writes for any other value.
constexpr CStringView kPlainTextANSI = u"PlainTextANSI";
constexpr CStringView kEmulations[] = {u"ESC/P", u"PlainTextASCII", u"PlainTextUNICODE", u"PlainTextUTF8",
                                       kPlainTextANSI};
} // namespace TextDeviceKey

/// The non-zero answers of OutTextJobRenderPage and OutTextJobGetFileName.
namespace TextDeviceError
{
constexpr std::int32_t DamagedPage = 1;
constexpr std::int32_t CannotWrite = 2;
constexpr std::int32_t UnknownPage = 3;
} // namespace TextDeviceError

extern "C"
{
    HTEXTJOB OutTextJobOpen(HWND owner, std::int32_t language, LPCWSTR device);
    std::int32_t OutTextJobSetOption(HTEXTJOB job, LPCWSTR key, LPCWSTR value);

    /// Writes the page to the destination; the stream stands for the page from then on.
    std::int32_t OutTextJobRenderPage(HTEXTJOB job, HENHMETAFILE page, IStream* stream);

    /// The full name of the file written for the page of that stream.
    std::int32_t OutTextJobGetFileName(HTEXTJOB job, IStream* stream, char16_t* buffer, std::uint32_t capacity);

    /// 0 when the user confirmed the device's own dialog; the job then holds the chosen values.
    std::int32_t OutTextJobOptionsDialog(HTEXTJOB job, HWND owner);
    void OutTextJobGetOption(HTEXTJOB job, LPCWSTR key, char16_t* buffer, std::uint32_t capacity);
    void OutTextJobClose(HTEXTJOB job);
}
