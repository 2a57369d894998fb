#include "platform/files.h"

#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <random>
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
    const bool exists = stat(native.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        return;
    if (exists && faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0)
        throw CFileException(errno, target);
    const CString folder = GetFolderFromPath(m_sTarget);
    m_sPath =
        GetTempFileName(folder.empty() ? CString(u".") : folder, Concat({u".", GetFileNameFromPath(m_sTarget), u"."}));
    if (m_sPath.empty())
    {
        // Where no file can be made beside it (a shared report in a folder that may not be written, a name at the
        // system's length limit), the target is written in place; opening it tells what is wrong, if anything.
        m_sPath = m_sTarget;
        m_bFileInPlace = true;
    }
    else if (exists)
    {
        // The file keeps its access rights: a report that only its owner may read stays so.
        chmod(ToNativePath(m_sPath).c_str(), status.st_mode & 07777);
    }
}

CFileReplacement::~CFileReplacement()
{
    if (m_sPath != m_sTarget)
        DeleteFile(m_sPath);
}

void CFileReplacement::Commit()
{
    if (m_sPath == m_sTarget)
        return;
    if (!MoveFile(m_sPath, m_sTarget))
        throw CFileException(errno, m_sTarget);
    m_sPath = m_sTarget;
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
    // An ordinary file that was being replaced in its own place is gone already: what was written of it goes too.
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

CCurrentDirectory::CCurrentDirectory(CStringView folder) : m_sPrevious(GetFullPathName({}))
{
    ChangeDirectory(folder);
}

CCurrentDirectory::~CCurrentDirectory()
{
    ChangeDirectory(m_sPrevious);
}
