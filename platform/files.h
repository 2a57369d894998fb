// Files by their paths. Functions that answer false leave the cause in GetLastSystemError; the rest throw
// CFileException.
#pragma once

#include "platform/errors.h"

#include <optional>

/// A new file that takes the place of its target only once it is complete, so that a write that fails half-way (a
/// full disk, a cancelled export) leaves the earlier file as it was. It is made beside the target, under a hidden
/// name. A target that is no ordinary file (a device), or one beside which no file can be made, is written in place;
/// an existing file that this user may not write is refused, as opening it would be.
class CFileReplacement
{
public:
    explicit CFileReplacement(CStringView target);
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;
    /// Without Commit the new file goes, and the target stays untouched.
    ~CFileReplacement();

    /// Where the new contents are to be written.
    const CString& GetPath() const { return m_sPath; }
    /// Puts the new file in the target's place, in one step.
    void Commit();
    /// Whether the target is an ordinary file that is written in its own place, for want of room beside it.
    bool WritesFileInPlace() const { return m_bFileInPlace; }

private:
    CString m_sTarget;
    CString m_sPath;
    bool m_bFileInPlace = false;
};

/// An open, unbuffered file. Written data counts as safe only after Close has returned.
class CFile
{
public:
    enum class Mode
    {
        Read,
        Create,  ///< replaces an existing file
        Replace, ///< the same, but only when Close succeeds (see CFileReplacement)
        Append   ///< to an existing file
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
    std::optional<CFileReplacement> m_replacement;
    int m_nDescriptor = -1;
};

CByteArray ReadWholeFile(CStringView path);

/// Writes the parts one after the other. A file that could not be completed is removed, and an earlier file of
/// that name stays as it was.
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
