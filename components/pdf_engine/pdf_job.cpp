#include "components/pdf_engine/pdf_job.h"

#include "components/metafile/metafile_player.h"
#include "components/pdf_engine/pdf_backend.h"
#include "components/pdf_engine/pdf_finishing.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cairo-pdf.h>

#include <utility>

CPdfJob::CPdfJob() = default;

CPdfJob::~CPdfJob()
{
    // A document freed before it was finished leaves nothing behind: not its pages, nor the empty output.
    if (IsOpen())
    {
        CloseSurface();
        DeleteFile(m_sOutput);
    }
}

void CPdfJob::CloseSurface()
{
    m_pBackend.reset();
    if (m_pSurface)
        cairo_surface_destroy(std::exchange(m_pSurface, nullptr));
}

bool CPdfJob::SetOption(CStringView key, CStringView value)
{
    return m_settings.Set(key, value);
}

void CPdfJob::Open(CStringView fileName)
{
    if (IsOpen())
        throw CException(u"The document is open already.");
    // PDF/A forbids encryption; the document is refused before anything is written.
    if (m_settings.pdfA && m_settings.encryption.enabled)
        throw CException(u"A PDF/A document cannot be encrypted.");
    if (m_settings.pdfA && !m_settings.externalInvoice && !m_settings.invoicePath.empty() &&
        !FileExists(m_settings.invoicePath))
        throw CFileException(2, m_settings.invoicePath);
    // The output must be writable before any page is drawn, or the whole report would be drawn for nothing.
    WriteWholeFile(fileName, {});
    m_sOutput = CString(fileName);

    m_pIntermediate = std::make_unique<CTemporaryFile>(CreateUniqueFile(GetTempDirectory(), u"pdf", u"rvpdf"));
    if (m_pIntermediate->GetPath().empty())
        throw CFileException(GetLastSystemError(), GetTempDirectory());
    m_pSurface = cairo_pdf_surface_create(ToNativePath(m_pIntermediate->GetPath()).c_str(), 1, 1);
    if (cairo_surface_status(m_pSurface) != CAIRO_STATUS_SUCCESS)
    {
        CloseSurface();
        throw CFileException(GetLastSystemError(), m_pIntermediate->GetPath());
    }
    cairo_pdf_surface_restrict_to_version(m_pSurface, CAIRO_PDF_VERSION_1_5);
    m_pBackend = CreatePdfBackend(
        m_pSurface, CPdfPageSettings{.createLinks = m_settings.createLinks, .jpegQuality = m_settings.jpegQuality});
}

void CPdfJob::AddPage(const CEnhMetaFile& page)
{
    if (!IsOpen())
        throw CException(u"The document is not open.");
    CMetafilePlayer player(*m_pBackend);
    try
    {
        player.Play(page.bytes);
        m_pBackend->EndPage();
    }
    catch (...)
    {
        // What was drawn of a damaged page is not kept half: the page ends, and the caller learns of the failure.
        m_pBackend->EndPage();
        ++m_nPages;
        throw;
    }
    ++m_nPages;
}

void CPdfJob::Finish()
{
    if (!IsOpen())
        throw CException(u"The document is not open.");
    try
    {
        if (m_nPages == 0)
        {
            // A document has at least one page: an empty one, of A4.
            m_pBackend->BeginPage(210, 297);
            m_pBackend->EndPage();
        }
        m_pBackend.reset();
        cairo_surface_finish(m_pSurface);
        const cairo_status_t status = cairo_surface_status(m_pSurface);
        CloseSurface();
        if (status != CAIRO_STATUS_SUCCESS)
            throw CException(
                Concat({u"The PDF pages could not be written: ", FromUtf8(cairo_status_to_string(status))}));
        WriteFinishedDocument(m_pIntermediate->GetPath(), m_sOutput, m_settings);
    }
    catch (...)
    {
        CloseSurface();
        m_pIntermediate.reset();
        DeleteFile(m_sOutput);
        throw;
    }
    m_pIntermediate.reset();
}
