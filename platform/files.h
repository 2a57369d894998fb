// Files by their paths. Functions that answer false leave the cause in GetLastSystemError; the rest throw
// CFileException.
#pragma once

#include "platform/errors.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

/// A new file that takes the place of its target only once it is complete, so that a write that fails half-way (a
/// full disk, a cancelled export) leaves the earlier file as it was. It is made beside the target, under a hidden
/// name, and renamed over it. Where no file can be made beside an existing target (a shared report in a folder that
/// may not be written, a name at the system's length limit), it is made in the temporary folder and copied over the
/// target once whole; should that copy fail, the earlier contents are put back. A target that is no ordinary file (a
/// device), or a new one beside which nothing can be made, is written in place; an existing file that this user may
/// not write is refused, as opening it would be.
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
    /// The file whose place the new one takes: the target, or the file that a link named as target leads to.
    const CString& GetTarget() const { return m_sTarget; }
    /// Puts the new file in the target's place. Throws CFileException, naming the target, and leaves the earlier file
    /// as it was. With `keepEarlier`, the earlier contents are kept aside for Revert as long as the replacement lives.
    void Commit(bool keepEarlier = false);
    /// After a Commit that kept them: puts the earlier contents back, or removes the new file where there was none
    /// before, as far as the file system lets it. Throws nothing.
    void Revert() noexcept;
    /// Whether a new file is written under the target's own name, for want of room beside it.
    bool WritesFileInPlace() const { return m_way == Way::InPlace && m_bNewFile; }

private:
    enum class Way
    {
        InPlace,
        Beside,  ///< renamed over the target
        CopyOver ///< from the temporary folder
    };

    void CopyOverTarget();
    void SetEarlierAside();
    void ForgetEarlier();

    CString m_sTarget;
    CString m_sPath;
    Way m_way = Way::InPlace;
    bool m_bNewFile = false;
    /// The earlier contents of a committed target: a hidden file beside it, or a copy in the temporary folder.
    CString m_sEarlier;
    bool m_bEarlierBeside = false;
    /// A committed file took a place where there was none.
    bool m_bPlacedNew = false;
};

/// New files, each of which takes the place of its target only when all of them are whole: the files of the pages of
/// one export. Those not committed go with it. They take their places together or not at all: should one fail to,
/// those placed before it get their earlier contents back.
class CReplacementSet
{
public:
    CReplacementSet() = default;
    CReplacementSet(const CReplacementSet&) = delete;
    CReplacementSet& operator=(const CReplacementSet&) = delete;
    ~CReplacementSet() { Discard(); }

    /// Answers where the new contents of the target are to be written. A target that is in the set already keeps
    /// its new file, which is written anew. A replacement of that new file writes it in its own place.
    const CString& Add(CStringView target);
    /// Puts every new file in its target's place, in the order they were added, and empties the set. Throws
    /// CFileException for the first that cannot take its place; those before it are put back as they were, and the
    /// rest go.
    void Commit();
    /// Removes every new file; the targets stay as they were.
    void Discard();
    /// The target whose new file is at the path; the path itself when it is none of the set's.
    CString GetTargetOf(CStringView path) const;
    bool IsEmpty() const { return m_listFiles.empty(); }

private:
    std::vector<std::unique_ptr<CFileReplacement>> m_listFiles;
    /// From each target, and from each new file, to its place in the list.
    std::map<CString, std::size_t, std::less<>> m_mapTargets, m_mapFiles;
};

/// An open, unbuffered file. Written data counts as safe only after Close has returned.
class CFile
{
public:
    enum class Mode
    {
        Read,
        Create,   ///< replaces an existing file
        Replace,  ///< the same, but only when Close succeeds (see CFileReplacement)
        Append,   ///< to an existing file
        Overwrite ///< an existing file, from its start, keeping its length until SetLength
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
    void SetLength(std::uint64_t length);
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

/// Creates a new folder "<prefix><letters>" for this user alone, and answers its path with its trailing separator.
/// Throws CFileException.
CString CreateUniqueFolder(CStringView folder, CStringView prefix);

/// Removes the folder with all it holds; false when anything of it stays.
bool RemoveFolder(CStringView folder);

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
