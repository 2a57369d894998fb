// One document of the PDF engine module: the options it was given, the file it writes, its pages.
//
// The pages are drawn by Cairo into an intermediate file; Finish then writes the document that was asked for
// (document information, PDF/A, the invoice, encryption, compression) from it to the output, and the intermediate
// goes. Nothing unprotected is left under the output's name when the document had to be encrypted.
#pragma once

#include "components/pdf_engine/pdf_fonts.h"
#include "components/pdf_engine/pdf_settings.h"
#include "platform/files.h"
#include "platform/metafile_handle.h"

#include <memory>

class IPdfBackend;
typedef struct _cairo_surface cairo_surface_t;

class CPdfJob
{
public:
    CPdfJob();
    ~CPdfJob();
    CPdfJob(const CPdfJob&) = delete;
    CPdfJob& operator=(const CPdfJob&) = delete;

    /// False for an option the job does not act on; its value is not kept.
    bool SetOption(CStringView key, CStringView value);

    /// Throws CException when the file cannot be made or the options cannot be written together.
    void Open(CStringView fileName);

    /// Throws CException when the page cannot be drawn; the document stays usable.
    void AddPage(const CEnhMetaFile& page);

    /// Throws CException when the document could not be written whole; an earlier file of its name then stays.
    void Finish();

    bool IsOpen() const { return m_pSurface != nullptr; }

private:
    void CloseSurface();
    void GiveUpOutput();

    CPdfSettings m_settings;
    CString m_sOutput;
    /// The finished document takes the place of an earlier file of its name only once it is whole.
    std::unique_ptr<CFileReplacement> m_pOutput;
    std::unique_ptr<CTemporaryFile> m_pIntermediate;
    std::FILE* m_pFile = nullptr;
    bool m_bWriteFailed = false;
    cairo_surface_t* m_pSurface = nullptr;
    std::unique_ptr<CPdfFontUses> m_pFontUses;
    std::unique_ptr<IPdfBackend> m_pBackend;
    int m_nPages = 0;
};
