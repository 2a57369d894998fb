#include "frame/exporter.h"
#include "frame/options/export_options.h"
#include "platform/paths.h"

#include <filesystem>
#include <unordered_set>

namespace
{
CString GetArchivePath(const CRvExportOptions& options)
{
    CString folder = options.GetOption(Key::ZIPPath);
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
        if (const int code = UtilZIPAppend(archive.get(), file.c_str(), 0, GetFileNameFromPath(file).c_str()); code < 0)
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
    m_listResultFiles = {archivePath};
    DebugLog(Trace::Leave, u"->OK");
    return true;
}
