#include "components/pdf_engine/pdf_job.h"

#include "components/metafile/emf_reader.h"
#include "components/metafile/metafile_player.h"
#include "components/pdf_engine/invoice.h"
#include "components/pdf_engine/pdf_backend.h"
#include "components/pdf_engine/pdf_finishing.h"
#include "components/pdf_engine/pdf_passwords.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <utility>

namespace
{
/// A millimetre's slack: bounds count whole pixels, which are rounded.
constexpr double kSlack = 1;

bool IsLandscape(double width, double height)
{
    return width > height;
}

/// How the page's drawing goes onto the sheet that its frame gives. A page turned to landscape whose picture stands
/// upright comes with the sides of its frame exchanged but not those of its bounds, which the drawing fills: it is
/// turned with the page. A drawing that reaches beyond the sheet is made smaller, when the options say so.
CPdfSheetPlacement PlaceOnSheet(CByteView emf, const CPdfPlacement& placement)
{
    const CMetafileSize sheet = GetMetafileSize(emf);
    const CEmfHeader header = CEmfReader(emf).GetHeader();
    const RECT& bounds = header.bounds;
    if (bounds.right < bounds.left || bounds.bottom < bounds.top || header.deviceWidth <= 0 || header.deviceHeight <= 0)
        return {};
    const double mmX = header.deviceWidthMm / header.deviceWidth, mmY = header.deviceHeightMm / header.deviceHeight;
    const double left = bounds.left * mmX - header.frame.left / 100.0,
                 top = bounds.top * mmY - header.frame.top / 100.0;
    const double width = (double(bounds.right) - bounds.left + 1) * mmX,
                 height = (double(bounds.bottom) - bounds.top + 1) * mmY;
    const auto fits = [](double x, double y, double w, double h, double sheetWidth, double sheetHeight)
    { return x >= -kSlack && y >= -kSlack && x + w <= sheetWidth + kSlack && y + h <= sheetHeight + kSlack; };

    CPdfSheetPlacement result;
    double sheetWidth = sheet.width, sheetHeight = sheet.height;
    if (IsLandscape(sheet.width, sheet.height) != IsLandscape(width, height) &&
        !fits(left, top, width, height, sheet.width, sheet.height) &&
        fits(left, top, width, height, sheet.height, sheet.width))
    {
        result.turned = true;
        std::swap(sheetWidth, sheetHeight);
    }
    if (placement.fitToPage && !fits(left, top, width, height, sheetWidth, sheetHeight))
    {
        // The sheet and the drawing together, made as small as the sheet.
        const double right = std::max(sheetWidth, left + width), bottom = std::max(sheetHeight, top + height);
        result.left = std::min(0.0, left);
        result.top = std::min(0.0, top);
        result.scale = std::min(sheetWidth / (right - result.left), sheetHeight / (bottom - result.top));
    }
    return result;
}
} // namespace

CPdfJob::CPdfJob() = default;

CPdfJob::~CPdfJob()
{
    // A document freed before it was finished leaves nothing behind but an earlier file of its name.
    if (IsOpen())
    {
        CloseSurface();
        GiveUpOutput();
    }
}

void CPdfJob::GiveUpOutput()
{
    // Where no file could be made beside the target, the document was being written in its place.
    const bool inPlace = m_pOutput && m_pOutput->WritesFileInPlace();
    m_pOutput.reset();
    if (inPlace)
        DeleteFile(m_sOutput);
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
    if (const CPdfEncryption& encryption = m_settings.encryption; encryption.enabled)
    {
        if (const std::optional<CString> fault =
                FindPasswordFault(encryption.userPassword, encryption.ownerPassword, encryption.level))
            throw CException(*fault);
    }
    if (m_settings.pdfA && !m_settings.externalInvoice && !m_settings.invoicePath.empty())
    {
        if (!FileExists(m_settings.invoicePath))
            throw CFileException(2, m_settings.invoicePath);
        // An invoice that no reader could take is refused before the document is started, not when it is finished.
        ReadInvoice(m_settings.invoicePath);
    }
    // The output must be writable before any page is drawn, or the whole report would be drawn for nothing; an
    // earlier file of its name stays until the new one is finished.
    auto output = std::make_unique<CFileReplacement>(fileName);
    CFile(output->GetPath(), CFile::Mode::Create).Close();
    m_sOutput = CString(fileName);
    m_pOutput = std::move(output);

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
    m_pFontUses = std::make_unique<CPdfFontUses>(m_settings.fonts, m_settings.pdfA);
    m_pBackend =
        CreatePdfBackend(m_pSurface, CPdfPageSettings{.createLinks = m_settings.createLinks,
                                                      .jpegQuality = m_settings.jpegQuality,
                                                      .placement = m_settings.placement,
                                                      .outlines = m_settings.fonts.mode == PdfFontMode::Outlines,
                                                      .fonts = m_pFontUses.get()});
}

void CPdfJob::AddPage(const CEnhMetaFile& page)
{
    if (!IsOpen())
        throw CException(u"The document is not open.");
    CMetafilePlayer player(*m_pBackend);
    try
    {
        m_pBackend->PlaceNextPage(PlaceOnSheet(page.bytes, m_settings.placement));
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
        try
        {
            WriteFinishedDocument(m_pIntermediate->GetPath(), m_pOutput->GetPath(), m_settings, *m_pFontUses);
        }
        catch (const CFileException& failure)
        {
            // The user knows the document by its own name, not by that of the new file beside it.
            throw CFileException(failure.GetSystemError(), m_sOutput);
        }
        m_pOutput->Commit();
    }
    catch (...)
    {
        CloseSurface();
        m_pIntermediate.reset();
        GiveUpOutput();
        throw;
    }
    m_pIntermediate.reset();
    m_pOutput.reset();
}
