#pragma once

#include "platform/metafile_handle.h"
#include "platform/stream.h"

#include <optional>

/// A page's metafile, known to the engine's utility module while it lives. Users test GetMetaFile.
class CEnhMetaFileHolder
{
public:
    explicit CEnhMetaFileHolder(CByteArray bytes);

    /// Reads the whole stream, which may be null.
    explicit CEnhMetaFileHolder(IStream* stream);

    CEnhMetaFileHolder(const CEnhMetaFileHolder&) = delete;
    CEnhMetaFileHolder& operator=(const CEnhMetaFileHolder&) = delete;
    ~CEnhMetaFileHolder();

    HENHMETAFILE GetMetaFile() const { return m_pMetaFile.get(); }

    /// Why the stream could not be read; empty otherwise, also for bytes that are no metafile.
    CStringView GetErrorText() const { return m_sError; }

    /// For the last error of a page without a metafile: the page, and why there is none.
    CString DescribeMissingMetafile(int pageNumber) const;

private:
    void TakeIn(CByteArray bytes);

    std::unique_ptr<CEnhMetaFile> m_pMetaFile;
    CStringView m_sError;
};

/// The last error's text for a page whose metafile cannot be played: the page, and what is wrong in its metafile.
CString DescribePageMetafileFailure(int pageNumber, CStringView what);

/// The same for a page that another module refused without saying why: its records are read again to learn it.
/// None when they are sound, so that the failure lies elsewhere.
std::optional<CString> FindPageMetafileDamage(int pageNumber, CByteView emf);
