#include "platform/files.h"

#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
constexpr mode_t kOrdinaryAccess = 0666;
constexpr mode_t kOwnerOnlyAccess = 0600;

int GetOpenFlags(CFile::Mode mode)
{
    switch (mode)
    {
    case CFile::Mode::Create:
    case CFile::Mode::Replace:
        return O_WRONLY | O_CREAT | O_TRUNC;
    case CFile::Mode::Append:
        return O_WRONLY | O_APPEND;
    case CFile::Mode::Overwrite:
        return O_WRONLY;
    default:
        return O_RDONLY;
    }
}

CString CreateNumberedFile(CStringView folder, CStringView prefix, CStringView extension, mode_t access)
{
    // Four hexadecimal digits, as the system's own temporary names have; the bound keeps a full folder from
    // holding the caller up.
    constexpr int kAttempts = 100;
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<unsigned> numbers(0, 0x7FFF);
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        CString path = Format(u"%s%s%04x.%s", WithTrailingSeparator(folder), prefix, numbers(generator), extension);
        const int descriptor = open(ToNativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, access);
        if (descriptor >= 0)
        {
            close(descriptor);
            return path;
        }
        if (errno != EEXIST)
            break;
    }
    return {};
}

/// The file that a path leads to: a symbolic link is followed, so that a replacement takes the linked file's place
/// and the link stays.
CString ResolveLink(CStringView path)
{
    const std::string native = ToNativePath(path);
    struct stat status
    {
    };
    if (lstat(native.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return CString(path);
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(native, error);
    return error ? CString(path) : FromUtf8(target.string());
}

/// The new files of every replacement set: they are written in their own places.
std::set<CString, std::less<>>& StagedFiles()
{
    static std::set<CString, std::less<>> files;
    return files;
}

/// Copies a file's contents over the start of another, which is then cut to their length. A failure names `named`.
void CopyContents(CStringView source, CStringView target, CFile::Mode mode, CStringView named)
{
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    try
    {
        CFile input(source, CFile::Mode::Read);
        CFile output(target, mode);
        CByteArray buffer(std::min<std::uint64_t>(kChunk, std::max<std::uint64_t>(input.GetLength(), 1)));
        std::uint64_t length = 0;
        for (std::size_t got = 0; (got = input.Read(buffer.data(), buffer.size())) > 0; length += got)
            output.Write(CByteView(buffer.data(), got));
        output.SetLength(length);
        output.Close();
    }
    catch (const CFileException& failure)
    {
        throw CFileException(failure.GetSystemError(), named);
    }
}

bool IsOrdinaryFile(CStringView path)
{
    struct stat status
    {
    };
    return stat(ToNativePath(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

/// An empty file under a hidden name beside the target; nothing where no file can be made there.
CString CreateHiddenFileBeside(CStringView target)
{
    const CString folder = GetFolderFromPath(target);
    return GetTempFileName(folder.empty() ? CString(u".") : folder, Concat({u".", GetFileNameFromPath(target), u"."}));
}

void ChangeDirectory(CStringView folder)
{
    std::error_code ignored;
    std::filesystem::current_path(ToNativePath(folder), ignored);
}
} // namespace

CFileReplacement::CFileReplacement(CStringView target) : m_sTarget(ResolveLink(target)), m_sPath(m_sTarget)
{
    const std::string native = ToNativePath(m_sTarget);
    struct stat status
    {
    };
    if (StagedFiles().contains(m_sTarget))
        return;
    const bool exists = stat(native.c_str(), &status) == 0;
    m_bNewFile = !exists;
    if (exists && !S_ISREG(status.st_mode))
        return;
    if (exists && faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0)
        throw CFileException(errno, target);
    CString beside = CreateHiddenFileBeside(m_sTarget);
    if (!beside.empty())
    {
        m_sPath = std::move(beside);
        m_way = Way::Beside;
        // The file keeps its access rights: a report that only its owner may read stays so.
        if (exists)
            chmod(ToNativePath(m_sPath).c_str(), status.st_mode & 07777);
        return;
    }
    if (!exists)
        return; // opening the target tells what is wrong, if anything
    // The copy is for this user's eyes only, as suits a folder that others share; the target keeps its own rights.
    CString elsewhere = CreateUniqueFile(GetTempDirectory(), u"tmp", u"rvnew");
    if (elsewhere.empty())
        throw CFileException(GetLastSystemError(), GetTempDirectory());
    m_sPath = std::move(elsewhere);
    m_way = Way::CopyOver;
}

CFileReplacement::~CFileReplacement()
{
    if (m_sPath != m_sTarget)
        DeleteFile(m_sPath);
    ForgetEarlier();
}

void CFileReplacement::Commit(bool keepEarlier)
{
    if (m_sPath == m_sTarget)
        return;
    if (m_way == Way::CopyOver)
    {
        CopyOverTarget();
        DeleteFile(m_sPath);
    }
    else
    {
        const bool replaces = IsOrdinaryFile(m_sTarget);
        if (keepEarlier && replaces)
            SetEarlierAside();
        if (!MoveFile(m_sPath, m_sTarget))
        {
            const int error = errno;
            Revert();
            throw CFileException(error, m_sTarget);
        }
        m_bPlacedNew = !replaces;
    }
    m_sPath = m_sTarget;
    if (!keepEarlier)
        ForgetEarlier();
}

void CFileReplacement::Revert() noexcept
{
    if (m_sEarlier.empty())
    {
        if (std::exchange(m_bPlacedNew, false))
            DeleteFile(m_sTarget);
        return;
    }
    if (m_bEarlierBeside)
    {
        // Should the earlier file not get its name back, it stays under its hidden one rather than be lost.
        MoveFile(m_sEarlier, m_sTarget);
        m_sEarlier.clear();
        return;
    }
    try
    {
        CopyContents(m_sEarlier, m_sTarget, CFile::Mode::Overwrite, m_sTarget);
    }
    catch (const CFileException&)
    {
        // What can be put back is; the user hears of the first failure, which says why.
    }
    ForgetEarlier();
}

void CFileReplacement::SetEarlierAside()
{
    // A rename within the folder, which costs nothing.
    CString aside = CreateHiddenFileBeside(m_sTarget);
    if (aside.empty() || !MoveFile(m_sTarget, aside))
    {
        const int error = errno;
        DeleteFile(aside);
        throw CFileException(error, m_sTarget);
    }
    m_sEarlier = std::move(aside);
    m_bEarlierBeside = true;
}

void CFileReplacement::ForgetEarlier()
{
    if (!m_sEarlier.empty())
        DeleteFile(std::exchange(m_sEarlier, {}));
}

void CFileReplacement::CopyOverTarget()
{
    // The target is written over from its start and cut to its new length only at the end: the blocks it held stay
    // its own, so that putting the earlier contents back, should the new ones not fit, needs no room that it did not
    // have.
    m_sEarlier = CreateUniqueFile(GetTempDirectory(), u"tmp", u"rvold");
    m_bEarlierBeside = false;
    if (m_sEarlier.empty())
        throw CFileException(GetLastSystemError(), GetTempDirectory());
    CopyContents(m_sTarget, m_sEarlier, CFile::Mode::Create, m_sTarget);
    try
    {
        CopyContents(m_sPath, m_sTarget, CFile::Mode::Overwrite, m_sTarget);
    }
    catch (const CFileException&)
    {
        Revert();
        throw;
    }
}

void CReplacementSet::Commit()
{
    std::vector<std::unique_ptr<CFileReplacement>> files;
    files.swap(m_listFiles);
    Discard();
    for (auto placed = files.begin(); placed != files.end(); ++placed)
    {
        try
        {
            (*placed)->Commit(true);
        }
        catch (const CFileException&)
        {
            // The last placed goes back first.
            while (placed != files.begin())
                (*--placed)->Revert();
            throw;
        }
    }
    // The earlier contents go with the replacements.
}

void CReplacementSet::Discard()
{
    for (const auto& [file, index] : m_mapFiles)
        StagedFiles().erase(file);
    m_mapFiles.clear();
    m_mapTargets.clear();
    m_listFiles.clear();
}

CString CReplacementSet::GetTargetOf(CStringView path) const
{
    const auto found = m_mapFiles.find(path);
    return found != m_mapFiles.end() ? m_listFiles[found->second]->GetTarget() : CString(path);
}

const CString& CReplacementSet::Add(CStringView target)
{
    const CString resolved = ResolveLink(target);
    if (const auto found = m_mapTargets.find(resolved); found != m_mapTargets.end())
        return m_listFiles[found->second]->GetPath();
    const CFileReplacement& file = *m_listFiles.emplace_back(std::make_unique<CFileReplacement>(target));
    m_mapTargets.emplace(resolved, m_listFiles.size() - 1);
    if (file.GetPath() != file.GetTarget())
    {
        m_mapFiles.emplace(file.GetPath(), m_listFiles.size() - 1);
        StagedFiles().insert(file.GetPath());
    }
    return file.GetPath();
}

CFile::CFile(CStringView path, Mode mode) : m_sPath(path)
{
    if (mode == Mode::Replace)
        m_replacement.emplace(path);
    const CString& opened = m_replacement ? m_replacement->GetPath() : m_sPath;
    m_nDescriptor = open(ToNativePath(opened).c_str(), GetOpenFlags(mode) | O_CLOEXEC, kOrdinaryAccess);
    if (m_nDescriptor < 0)
        ThrowLastError();
}

CFile::~CFile()
{
    if (m_nDescriptor >= 0)
        close(m_nDescriptor);
    // A new file that had to be written under its own name is not left half when it is given up before it is closed.
    if (m_replacement && m_replacement->WritesFileInPlace())
        DeleteFile(m_replacement->GetPath());
}

void CFile::ThrowLastError() const
{
    const int error = errno;
    throw CFileException(error, m_sPath);
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    std::size_t done = 0;
    while (done < count)
    {
        const ssize_t got = TEMP_FAILURE_RETRY(read(m_nDescriptor, static_cast<char*>(buffer) + done, count - done));
        if (got < 0)
            ThrowLastError();
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void CFile::Write(CByteView bytes)
{
    while (!bytes.empty())
    {
        const ssize_t written = TEMP_FAILURE_RETRY(write(m_nDescriptor, bytes.data(), bytes.size()));
        if (written < 0)
            ThrowLastError();
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void CFile::Seek(std::uint64_t position)
{
    if (lseek(m_nDescriptor, static_cast<off_t>(position), SEEK_SET) < 0)
        ThrowLastError();
}

std::uint64_t CFile::GetLength() const
{
    struct stat status
    {
    };
    if (fstat(m_nDescriptor, &status) != 0)
        ThrowLastError();
    return static_cast<std::uint64_t>(status.st_size);
}

void CFile::SetLength(std::uint64_t length)
{
    if (ftruncate(m_nDescriptor, static_cast<off_t>(length)) != 0)
        ThrowLastError();
}

void CFile::Close()
{
    if (m_nDescriptor >= 0 && close(std::exchange(m_nDescriptor, -1)) != 0)
        ThrowLastError();
    if (m_replacement)
    {
        m_replacement->Commit();
        m_replacement.reset();
    }
}

CByteArray ReadWholeFile(CStringView path)
{
    CFile file(path, CFile::Mode::Read);
    CByteArray bytes(file.GetLength());
    bytes.resize(file.Read(bytes.data(), bytes.size()));
    return bytes;
}

void WriteWholeFile(CStringView path, std::initializer_list<CByteView> parts)
{
    CFile file(path, CFile::Mode::Replace);
    for (const CByteView part : parts)
        file.Write(part);
    file.Close();
}

bool FileExists(CStringView path)
{
    const std::filesystem::path native = ToNativePath(path);
    std::error_code error;
    if (std::filesystem::exists(native, error))
        return true;
    const std::string pattern = native.filename();
    if (pattern.find_first_of("*?") == std::string::npos)
        return false;
    for (std::filesystem::directory_iterator entry(native.has_parent_path() ? native.parent_path() : ".", error), end;
         entry != end; entry.increment(error))
    {
        if (fnmatch(pattern.c_str(), entry->path().filename().c_str(), FNM_NOESCAPE) == 0)
            return true;
    }
    return false;
}

bool IsSameFile(CStringView a, CStringView b)
{
    std::error_code ignored;
    return std::filesystem::equivalent(ToNativePath(a), ToNativePath(b), ignored);
}

bool DeleteFile(CStringView path)
{
    const std::string native = ToNativePath(path);
    struct stat status
    {
    };
    if (stat(native.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    {
        errno = EPERM;
        return false;
    }
    return unlink(native.c_str()) == 0;
}

bool CopyFile(CStringView source, CStringView target)
{
    try
    {
        WriteWholeFile(target, {ReadWholeFile(source)});
        return true;
    }
    catch (const CFileException& failure)
    {
        errno = failure.GetSystemError();
        return false;
    }
}

bool MoveFile(CStringView source, CStringView target)
{
    return rename(ToNativePath(source).c_str(), ToNativePath(target).c_str()) == 0;
}

bool CreateFolder(CStringView folder)
{
    std::error_code error;
    std::filesystem::create_directories(ToNativePath(folder), error);
    errno = error.value();
    return !error;
}

CString GetTempFileName(CStringView folder, CStringView prefix)
{
    return CreateNumberedFile(folder, prefix, u"tmp", kOrdinaryAccess);
}

CString CreateUniqueFile(CStringView folder, CStringView extension, CStringView prefix)
{
    return CreateNumberedFile(folder, prefix, extension, kOwnerOnlyAccess);
}

CString CreateUniqueFolder(CStringView folder, CStringView prefix)
{
    std::string pattern = ToNativePath(Concat({WithTrailingSeparator(folder), prefix, u"-XXXXXX"}));
    if (!mkdtemp(pattern.data()))
        throw CFileException(errno, folder);
    return WithTrailingSeparator(FromUtf8(pattern));
}

bool RemoveFolder(CStringView folder)
{
    std::error_code error;
    std::filesystem::remove_all(ToNativePath(folder), error);
    return !error;
}

CCurrentDirectory::CCurrentDirectory(CStringView folder) : m_sPrevious(GetFullPathName({}))
{
    ChangeDirectory(folder);
}

CCurrentDirectory::~CCurrentDirectory()
{
    ChangeDirectory(m_sPrevious);
}
