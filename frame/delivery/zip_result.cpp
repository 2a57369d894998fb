#include "frame/exporter.h"
#include "frame/options/export_options.h"
#include "platform/encoding.h"
#include "platform/paths.h"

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
} // namespace

bool CRvxExporter::ZIPResult(const CRvExportOptions& options)
{
    const CString archivePath = GetArchivePath(options);
    const CStringList files = WithoutRepeats(m_listResultFiles);
    DebugLog(Trace::Enter, u"CRvxExporter::ZIPResult()");

    std::unique_ptr<CUtilZipArchive, decltype(&UtilZIPClose)> archive(UtilZIPOpen(archivePath.c_str(), 0),
                                                                      UtilZIPClose);
    for (const CString& file : files)
    {
        const CString entry = GetEntryName(file, options.GetOption(Key::Path));
        if (const int code = UtilZIPAppend(archive.get(), file.c_str(), 0, entry.c_str()); code < 0)
        {
            DebugLog(Trace::Leave, u"->UtilZIPAppend failed (%d)", code);
            return false;
        }
    }
    if (const int code = UtilZIPClose(archive.release()); code < 0)
    {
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
