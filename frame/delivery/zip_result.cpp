#include "frame/exporter.h"
#include "frame/options/export_options.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <cerrno>
#include <filesystem>
#include <unordered_set>

namespace
{

CString GetArchivePath(const CRvExportOptions& options)
{
    // An engine that names only the result's folder wants the archive there, not in the root of the file system.
    CString folder = options.GetOption(Key::ZIPPath);
    if (folder.empty())
        folder = options.GetOption(Key::Path);
    while (!folder.empty() && IsPathSeparator(folder.back()))
        folder.pop_back();
    return Concat({folder, u"\\", options.GetOption(Key::ZIPFile)});
}

/// The same for every spelling of a path: "." and "..", doubled separators and links are resolved.
std::string GetIdentity(CStringView path)
{
    std::error_code error;
    const std::filesystem::path native = ToNativePath(GetFullPathName(path));
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(native, error);
    return error ? native.lexically_normal().string() : resolved.string();
}

/// A file in a folder below the export folder keeps its place in the archive, so that the pages that link to it
/// still find it once unpacked; any other file goes in under its bare name.
CString GetEntryName(CStringView file, CStringView exportFolder)
{
    std::filesystem::path folder = std::filesystem::path(ToNativePath(exportFolder)).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    const std::filesystem::path relative =
        std::filesystem::path(ToNativePath(file)).lexically_normal().lexically_relative(folder);
    if (exportFolder.empty() || relative.empty() || *relative.begin() == ".." || !relative.has_parent_path())
        return GetFileNameFromPath(file);
    return FromUtf8(relative.generic_string());
}

/// The folders that packing emptied go with their files.
void RemoveEmptiedFolders(const CString& entry, CStringView exportFolder)
{
    std::error_code error;
    const std::filesystem::path folder = ToNativePath(exportFolder);
    for (std::filesystem::path inside = std::filesystem::path(ToUtf8(entry)).parent_path(); !inside.empty();
         inside = inside.parent_path())
    {
        if (!std::filesystem::remove(folder / inside, error))
            return;
    }
}

CStringList WithoutRepeats(const CStringList& paths)
{
    std::unordered_set<std::string> seen;
    CStringList distinct;
    for (const CString& path : paths)
    {
        if (seen.insert(GetIdentity(path)).second)
            distinct.push_back(path);
    }
    return distinct;
}

/// What went wrong with the archive, for the last error: the file, and the system's reason where it gave one.
CString DescribeArchiveFailure(CStringView failure, CStringView archivePath, int reason)
{
    return reason == 0 ? Format(u"The archive %s %s.", FromUtf8(ToNativePath(archivePath)), failure)
                       : Format(u"The archive %s: %s", failure, GetFileErrorMessage(reason, archivePath));
}
} // namespace

bool CRvxExporter::ZIPResult(const CRvExportOptions& options)
{
    const CString archivePath = GetArchivePath(options);
    const CStringList files = WithoutRepeats(m_listResultFiles);
    DebugLog(Trace::Enter, u"CRvxExporter::ZIPResult()");

    ClearLastSystemError();
    std::unique_ptr<CUtilZipArchive, decltype(&UtilZIPClose)> archive(UtilZIPOpen(archivePath.c_str(), 0),
                                                                      UtilZIPClose);
    if (!archive)
    {
        // The utility module leaves the system's reason, but for a folder in the archive's place.
        std::error_code error;
        const int reason =
            std::filesystem::is_directory(ToNativePath(archivePath), error) ? EISDIR : GetLastSystemError();
        DoSetLastError(ExportError::StepFailed, 0, DescribeArchiveFailure(u"could not be made", archivePath, reason));
        DebugLog(Trace::Leave, u"->UtilZIPOpen failed");
        return false;
    }
    for (const CString& file : files)
    {
        const CString entry = GetEntryName(file, options.GetOption(Key::Path));
        if (const int code = UtilZIPAppend(archive.get(), file.c_str(), 0, entry.c_str()); code < 0)
        {
            DoSetLastError(ExportError::StepFailed, 0,
                           Format(u"The file %s could not go into the archive %s: it is missing, or another file "
                                  u"has its name there.",
                                  FromUtf8(ToNativePath(file)), FromUtf8(ToNativePath(archivePath))));
            DebugLog(Trace::Leave, u"->UtilZIPAppend failed (%d)", code);
            return false;
        }
    }
    ClearLastSystemError();
    if (const int code = UtilZIPClose(archive.release()); code < 0)
    {
        DoSetLastError(ExportError::StepFailed, 0,
                       DescribeArchiveFailure(u"could not be written", archivePath, GetLastSystemError()));
        DebugLog(Trace::Leave, u"->UtilZIPClose failed (%d)", code);
        return false;
    }

    // Only now is the archive safely on disk. It may have taken the place of one of the files.
    for (const CString& file : files)
    {
        if (!IsSameFile(file, archivePath))
            DeleteFile(file);
    }
    for (const CString& file : files)
        RemoveEmptiedFolders(GetEntryName(file, options.GetOption(Key::Path)), options.GetOption(Key::Path));
    m_listResultFiles = {archivePath};
    DebugLog(Trace::Leave, u"->OK");
    return true;
}
