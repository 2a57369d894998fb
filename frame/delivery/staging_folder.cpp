// Where the files that go into an archive are made before they are packed.
//
// The temporary folder is shared with every other program, so an export never writes there under a name that
// anyone could foresee: it makes a folder of its own, which only its owner can enter, and takes it away again once
// packing is over, or at the end of an export that failed before.
#include "frame/standard_exporter.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <filesystem>
#include <utility>

namespace
{
/// The path of `file` inside `folder`, or nothing when it lies elsewhere.
std::optional<std::filesystem::path> GetPathInside(CStringView file, CStringView folder)
{
    const std::filesystem::path relative = std::filesystem::path(ToNativePath(file))
                                               .lexically_normal()
                                               .lexically_relative(std::filesystem::path(ToNativePath(folder)));
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".")
        return std::nullopt;
    return relative;
}

/// The dumps of a traced export ("0000001p.log" and so on) that tracing wrote beside the files.
bool IsTraceDump(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    constexpr std::size_t kDigits = 7;
    return name.size() == kDigits + 5 && name.ends_with("p.log") &&
           std::all_of(name.begin(), name.begin() + kDigits, [](char c) { return c >= '0' && c <= '9'; });
}

/// Moves a file to a place where no file is, also onto another file system.
bool MoveToFreePlace(const CString& file, const CString& target)
{
    if (FileExists(target) || !CreateFolder(GetFolderFromPath(target)))
        return false;
    if (MoveFile(file, target))
        return true;
    if (!CopyFile(file, target))
    {
        DeleteFile(target);
        return false;
    }
    DeleteFile(file);
    return true;
}
} // namespace

CString CStandardExporter::CreateStagingFolder(CStringView targetFolder, std::optional<CString> pathAfterwards)
{
    ReleaseStagingFolder();
    m_sStagingFolder = CreateUniqueFolder(GetTempDirectory(), u"rvzip");
    m_sStagingTarget = WithTrailingSeparator(GetFullPathName(targetFolder));
    m_sPathAfterStaging = std::move(pathAfterwards);
    return m_sStagingFolder;
}

void CStandardExporter::ReleaseStagingFolder(CString* follower)
{
    if (m_sStagingFolder.empty())
        return;
    // A result that did not go into the archive (its signature failed, the archive could not be written) is still
    // the user's: it goes where the archive would have gone, keeping its place below the folder.
    const std::optional<std::filesystem::path> followed =
        follower ? GetPathInside(*follower, m_sStagingFolder) : std::nullopt;
    bool followedIsDropped = false;
    std::erase_if(m_listResultFiles,
                  [&](CString& file)
                  {
                      const std::optional<std::filesystem::path> inside = GetPathInside(file, m_sStagingFolder);
                      if (!inside)
                          return false;
                      const CString target = m_sStagingTarget + FromUtf8(inside->generic_string());
                      if (MoveToFreePlace(file, target))
                      {
                          file = target;
                          return false;
                      }
                      followedIsDropped |= inside == followed;
                      return true;
                  });
    // The follower goes along, also where it stands for the files of the pages ("p%d.xml"), but never names a file
    // of the user's in place of a dropped result.
    if (followed && !followedIsDropped)
        *follower = m_sStagingTarget + FromUtf8(followed->generic_string());
    KeepTraceDumps();
    RemoveFolder(std::exchange(m_sStagingFolder, {}));
}

void CStandardExporter::KeepTraceDumps() const
{
    // Beside the archive, as the dumps of an export that packs nothing are beside its files, and as they replace
    // the dumps of an earlier export there.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ToNativePath(m_sStagingFolder), error))
    {
        if (!IsTraceDump(entry.path()))
            continue;
        const CString dump = FromUtf8(entry.path().string());
        const CString target = m_sStagingTarget + FromUtf8(entry.path().filename().string());
        if (!MoveFile(dump, target))
            CopyFile(dump, target);
    }
}

void CStandardExporter::SettleStagedResults(CString& output)
{
    if (m_sStagingFolder.empty())
        return;
    ReleaseStagingFolder(&output);
    if (m_sPathAfterStaging)
        Options().SetOption(Key::Path, m_sStagingTarget);
}

void CStandardExporter::EndStaging()
{
    if (m_sStagingTarget.empty())
        return;
    ReleaseStagingFolder();
    if (const std::optional<CString> path = std::exchange(m_sPathAfterStaging, std::nullopt))
        Options().SetOption(Key::Path, *path);
    m_sStagingTarget.clear();
}
