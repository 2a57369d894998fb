// Files by their paths. Functions that answer false leave the cause in GetLastSystemError; the rest throw
// CFileException.
#pragma once

#include "platform/errors.h"

/// An open, unbuffered file. Written data counts as safe only after Close has returned.
class CFile
{
public:
    enum class Mode
    {
        Read,
        Create, ///< replaces an existing file
        Append  ///< to an existing file
    };

    CFile(CStringView path, Mode mode);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    /// Reads fewer bytes than asked only at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);
    void Write(CByteView bytes);
    void Seek(std::uint64_t position);
    std::uint64_t GetLength() const;
    void Close();

    const CString& GetFilePath() const { return m_sPath; }

private:
    [[noreturn]] void ThrowLastError() const;

    CString m_sPath;
    int m_nDescriptor;
};

CByteArray ReadWholeFile(CStringView path);

/// Writes the parts one after the other. A file that could not be completed is removed.
void WriteWholeFile(CStringView path, std::initializer_list<CByteView> parts);

/// True for a folder too; "*" and "?" in the last name are wildcards.
bool FileExists(CStringView path);

/// Whether both paths lead to one existing file.
bool IsSameFile(CStringView a, CStringView b);

/// Never removes a device or a folder.
bool DeleteFile(CStringView path);

/// Both replace an existing target; MoveFile does so atomically, within one file system.
bool CopyFile(CStringView source, CStringView target);
bool MoveFile(CStringView source, CStringView target);

/// Creates the folder and its missing parents.
bool CreateFolder(CStringView folder);

/// Creates an empty file "<prefix><number>.tmp" under a name that was free. Answers its path, or nothing.
CString GetTempFileName(CStringView folder, CStringView prefix = {});

/// The same as "<prefix><number>.<extension>" and for this user's eyes only, as suits a folder that others share.
CString CreateUniqueFile(CStringView folder, CStringView extension, CStringView prefix = u"rv");

/// Deletes its file when it goes.
class CTemporaryFile
{
public:
    explicit CTemporaryFile(CString path) : m_sPath(std::move(path)) {}
    CTemporaryFile(CTemporaryFile&& other) noexcept { m_sPath.swap(other.m_sPath); }
    CTemporaryFile& operator=(CTemporaryFile&& other) noexcept
    {
        m_sPath.swap(other.m_sPath);
        return *this;
    }
    ~CTemporaryFile() { DeleteFile(m_sPath); }

    const CString& GetPath() const { return m_sPath; }

private:
    CString m_sPath;
};

/// Makes a folder the process's current directory, where that is possible, for as long as it lives.
class CCurrentDirectory
{
public:
    explicit CCurrentDirectory(CStringView folder);
    CCurrentDirectory(const CCurrentDirectory&) = delete;
    CCurrentDirectory& operator=(const CCurrentDirectory&) = delete;
    ~CCurrentDirectory();

private:
    CString m_sPrevious;
};
