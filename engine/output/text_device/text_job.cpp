// The text device's jobs: options, a destination, and a page at a time written to it.
#include "engine/output/text_device/text_job.h"
#include "api/exporter.h"
#include "components/metafile/metafile_player.h"
#include "engine/output/text_device/emulation.h"
#include "engine/output/text_device/text_device_dialog.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/page_names.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
// The comparison respects case: a destination that does not begin with exactly this prefix is
// taken as a device's path.
constexpr CStringView kFilePrefix = u"FILE:";

/// A file per page, by the page-name rule; or, for a device, the device itself, which takes every page.
struct CPageTarget
{
    CString path;
    bool isDevice = false;
};

// With export.prn as the default name, "FILE:/tmp/" becomes /tmp/export.prn before the page-name
// rule is applied. The page's number is pagesWritten + 1, so the count must already belong to this
// destination when the function is called.
CPageTarget GetTarget(const CTextJob& job)
{
    const CString destination = job.Get(TextDeviceKey::Destination);
    if (!destination.starts_with(kFilePrefix))
        return {destination, true};
    CString file = destination.substr(kFilePrefix.size());
    // A destination without a file's name, or with a folder's alone, takes the default name there.
    if (file.empty())
        file = GetFullPathName(job.Get(TextDeviceKey::DefaultFilename));
    else if (IsPathSeparator(file.back()))
        file += GetFileNameFromPath(job.Get(TextDeviceKey::DefaultFilename));
    return {GetPageDocumentPath(GetFolderFromPath(file), GetFileNameFromPath(file), job.pagesWritten + 1)};
}

/// A device is written to as it is, never made or cut short.
void WriteToDevice(const CString& path, const std::string& bytes)
{
    // O_NOCTTY keeps a terminal line from becoming the process's controlling terminal.
    const int device = ::open(ToNativePath(path).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    if (device < 0)
        throw CFileException(GetLastSystemError(), path);
    std::size_t done = 0;
    // A device may take fewer bytes than offered: if it accepts 400 of 1000, the next round starts
    // at byte 400.
    while (done < bytes.size())
    {
        const ssize_t written = ::write(device, bytes.data() + done, bytes.size() - done);
        // A signal came before any byte was taken, so the same bytes are offered again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // The error is read before the device is closed, because closing may overwrite it.
            const int error = GetLastSystemError();
            ::close(device);
            throw CFileException(error, path);
        }
        done += std::size_t(written);
    }
    // Some write errors are reported only on closing, so the page counts as written only after
    // this succeeds.
    if (::close(device) != 0)
        throw CFileException(GetLastSystemError(), path);
}

} // namespace

HTEXTJOB OutTextJobOpen(HWND, std::int32_t, LPCWSTR)
{
    try
    {
        // The caller owns the job from here on and gives it back through OutTextJobClose.
        return std::make_unique<CTextJob>().release();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

std::int32_t OutTextJobSetOption(HTEXTJOB job, LPCWSTR key, LPCWSTR value)
{
    if (!job)
        return -1;
    // Nothing is checked here: a value is interpreted when a page is rendered, so a change takes
    // effect from the next page.
    job->options[CString(ViewOf(key))] = CString(ViewOf(value));
    return 0;
}

std::int32_t OutTextJobRenderPage(HTEXTJOB job, HENHMETAFILE page, IStream* stream)
{
    if (!job || !page)
        return TextDeviceError::DamagedPage;
    // The whole page is played into the grid before any target is chosen. A damaged metafile
    // therefore leaves no output and does not change the page count.
    CCharacterGrid grid;
    try
    {
        CMetafilePlayer(grid).Play(page->bytes);
    }
    catch (const std::exception&)
    {
        return TextDeviceError::DamagedPage;
    }
    try
    {
        // An emulation that is not recognised falls back to ESC/P.
        const Emulation emulation = FindEmulation(job->Get(TextDeviceKey::Emulation)).value_or(Emulation::EscP);
        const bool formFeed = job->Get(TextDeviceKey::AdvanceAfterPrint) == u"FormFeed";
        if (const CString destination = job->Get(TextDeviceKey::Destination); destination != job->destination)
        {
            job->destination = destination;
            job->pagesWritten = 0;
        }
        const CPageTarget target = GetTarget(*job);
        const int codePage = ToInt(job->Get(TextDeviceKey::CodePage));
        // The emulation's opening sequence goes before each page, since each page may be a file of
        // its own.
        const std::string bytes = BeginDocument(emulation) + RenderPage(emulation, grid.GetLines(), formFeed, codePage);
        // The page's name is known before it is written, so that a page that cannot be written can be named.
        job->files[stream] = target.path;
        if (target.isDevice)
            WriteToDevice(target.path, bytes);
        else
            WriteWholeFile(target.path, {AsBytes(bytes)});
        // Counted only after a successful write, so a page that failed leaves its number to the
        // next attempt.
        ++job->pagesWritten;
        return 0;
    }
    catch (const std::exception&)
    {
        return TextDeviceError::CannotWrite;
    }
}

std::int32_t OutTextJobGetFileName(HTEXTJOB job, IStream* stream, char16_t* buffer, std::uint32_t capacity)
{
    const auto found = job ? job->files.find(stream) : decltype(job->files.end())();
    if (!job || found == job->files.end())
        return TextDeviceError::UnknownPage;
    // The name is copied out first, because erasing the entry destroys the original. A second
    // request for the same stream answers UnknownPage.
    const CString name = found->second;
    job->files.erase(found);
    return CopyToBuffer(name, buffer, capacity) ? 0 : TextDeviceError::CannotWrite;
}

std::int32_t OutTextJobOptionsDialog(HTEXTJOB job, HWND owner)
{
    if (!job)
        return -1;
    return ShowTextDeviceDialog(*job, owner) == IDOK ? 0 : ExportError::Cancelled;
}

void OutTextJobGetOption(HTEXTJOB job, LPCWSTR key, char16_t* buffer, std::uint32_t capacity)
{
    // A null job and an unknown key both give an empty string.
    CopyToBuffer(job ? job->Get(ViewOf(key)) : CString(), buffer, capacity);
}

void OutTextJobClose(HTEXTJOB job)
{
    const std::unique_ptr<CTextJob> owner(job);
}
