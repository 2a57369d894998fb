/*
 * Runs an export to one PDF file as a job of the engine module. The begin step checks the options,
 * creates the job, hands it the options and opens the file; each page step then adds one metafile,
 * and the end step finishes the file before invoice, signature and delivery. m_nJob and
 * m_bDocumentOpen carry the state between these steps: pages are accepted only while the document
 * is open, and FreeJob resets both. A failed step records its error, and the end step finishes the
 * document only when no error is recorded.
 */
#include "page_exports/pdf/pdf_exporter.h"

#include "components/pdf_engine/invoice.h"
#include "components/pdf_engine/pdf_passwords.h"
#include "frame/metafile_holder.h"
#include "frame/options/verbosity.h"
#include "frame/signing/signer.h"
#include "page_exports/pdf/page_rotation.h"
#include "platform/files.h"
#include "platform/page_names.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace
{
constexpr int kProducerText = 2601;

const CExporterProfile kProfile{
    .name = u"PDF",
    .tracePrefix = u"PDF",
    .descriptionText = 2602,
    .icon = 104,
    .filterText = 2603,
    .filterTextWithZIP = 2599,
};

constexpr CDestinationRules kDestination{.extension = u"pdf", .offersSigning = true};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};

/// The page's picture is at least this large a buffer, so that most pages need no second one.
constexpr std::size_t kSmallestPageBuffer = 1 << 20;

// Square pages and pages without height count as not landscape. AddPage compares this with
// CEmfHeaderView::IsLandscape, so both must keep the same rule.
bool IsLandscape(double width, double height)
{
    return height != 0 && width / height > 1.0;
}
} // namespace

// When the engine is unusable, the constructor leaves early with the error set: the module is not
// held and the options do not get their defaults.
CExportTypePDF::CExportTypePDF() : CStandardExporter(kProfile), m_pEngine(std::make_unique<CPDFEngineDLL>())
{
    m_pEngine->Load();
    if (!m_pEngine->IsUsable())
    {
        // A module that lacks an entry point we call is no more use than none: the kind is not offered.
        DoSetLastError(ExportError::StepFailed, m_pEngine->IsLoaded() ? 0 : m_pEngine->GetLoadError(),
                       m_pEngine->IsLoaded() ? std::optional<CStringView>(u"The PDF engine module is incomplete.")
                                             : std::nullopt);
        return;
    }
    CPDFEngineDLL::HoldForProcess(m_pEngine->GetPath());
    m_options.SetDefaultValues();
}

// The job has to go before m_pEngine is destroyed, since freeing it calls into the module.
CExportTypePDF::~CExportTypePDF()
{
    FreeJob();
}

void CExportTypePDF::HandToJob(CStringView key, CStringView value)
{
    // Options set before a job exists are dropped here; OpenDocument sends them again once it has
    // created one.
    if (m_nJob == kNoJob)
        return;
    // The engine takes zero-terminated strings, which a view need not be, hence the copies. A
    // nonzero answer means refusal and does not stop the export.
    if (m_pEngine->m_pSetOption(m_nJob, CString(key).c_str(), CString(value).c_str()) != 0)
        DebugLog(Trace::Plain, u"Unsupported Option: %s", key);
}

int CExportTypePDF::OnGetVerbosity(int request, CStringView subtype)
{
    return TraceVerbosity(request, subtype,
                          [&]
                          {
                              switch (Request::TypeOf(request))
                              {
                              case ObjectType::Drawing:
                                  return Delivery::Embedded | Delivery::Bitmap;
                              case ObjectType::Page:
                                  // AddPage needs this form: it builds its metafile from the
                                  // stream's bytes.
                                  return Delivery::EnhancedMetafile;
                              default:
                                  return Delivery::None;
                              }
                          });
}

HRESULT CExportTypePDF::OnOptionsDialog(HWND parent)
{
    CPDF2DlgOptions dialog(*this, parent);
    return RunOptionsDialog(dialog, u"PDF:OnOptionsDialog(0x%p)");
}

bool CExportTypePDF::IsZUGFeRDAsked() const
{
    return !m_options.GetOption(Key::ZUGFeRDXmlPath).empty();
}

// OnEndExporting embeds the invoice only while PDF/A is on, so mode "0" would leave it out. Any
// other mode the user chose is kept.
void CExportTypePDF::ForceZUGFeRDPDFA()
{
    if (IsZUGFeRDAsked() && m_options.IsExactly(Key::PDFAMode, u"0"))
    {
        DebugLog(Trace::Plain, u"Warning: ZUGFeRDXML path is set -> forcing PDF/A Mode");
        m_options.SetOption(Key::PDFAMode, u"1");
    }
}

int CExportTypePDF::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            FreeJob();
            // Must precede OpenDocument: with the mode raised to "1", FindContradiction also
            // catches an invoice combined with encryption.
            ForceZUGFeRDPDFA();
            if (!ChooseDestination(kDestination))
                return kStepFailed;
            return OpenDocument();
        });
}

// Returns the first fault found, or nothing when the options can go to the engine.
std::optional<CString> CExportTypePDF::FindContradiction() const
{
    // The PDF engine module refuses both, but can only answer that it could not open the file.
    if (m_options.IsOn(Key::PDFAMode) && m_options.IsOn(PdfOption::EncryptFile))
        return CString(u"A PDF/A file cannot be encrypted: PDF/A demands that anyone can open it.");
    if (m_options.IsOn(PdfOption::EncryptFile))
    {
        // The PDF engine takes a level other than these two as the stronger one.
        const PdfEncryptionLevel level = Trim(m_options.GetOption(PdfOption::EncryptionLevel)) == u"0"
                                             ? PdfEncryptionLevel::AES128
                                             : PdfEncryptionLevel::AES256;
        if (std::optional<CString> fault = FindPasswordFault(m_options.GetOption(PdfOption::UserPassword),
                                                             m_options.GetOption(PdfOption::OwnerPassword), level))
            return fault;
    }
    const CString invoice = m_options.GetOption(Key::ZUGFeRDXmlPath);
    if (!invoice.empty() && !FileExists(invoice))
        return Format(u"The invoice XML file \"%s\" does not exist.", invoice);
    if (!invoice.empty())
    {
        try
        {
            // The result is not used: reading the invoice now brings a fault in it to light before
            // any page is exported.
            ReadInvoice(invoice);
        }
        catch (const CException& failure)
        {
            return GetErrorMessage(failure);
        }
    }
    return std::nullopt;
}

int CExportTypePDF::OpenDocument()
{
    // Checked before the job is created, so this way out has nothing to free.
    if (const std::optional<CString> contradiction = FindContradiction())
    {
        DebugLog(Trace::Plain, u"%s", *contradiction);
        DoSetLastError(ExportError::CannotOpen, 0, *contradiction);
        return kStepFailed;
    }
    m_nJob = m_pEngine->m_pCreateJob();
    // Every option of the document goes to the job once more, now that there is one.
    const CRvExportOptions::CValues values = m_options.GetValues();
    for (const auto& [key, value] : values)
    {
        if ((key.starts_with(u"PDF") && key != Key::PDFJPEGQuality) || key == Key::JPEGQuality)
            m_options.SetOption(key, value);
    }
    ReadPictureSettings();
    // "%d" in the name is the first page's number: the one file carries it, from opening to delivery.
    m_sOutputFile = InsertPageNumber(GetTargetPath(), 1);
    DebugLog(Trace::Plain, u"file=%s", m_sOutputFile);
    HandToJob(PdfOption::Producer, LoadResourceText(kProducerText));
    HandToJob(PdfOption::Title, GetTitle(Key::PDFTitle));
    // Options, producer and title have to reach the job before this call. Only a negative answer
    // is a failure here, whereas the other engine calls report one with any nonzero value.
    if (m_pEngine->m_pOpen(m_nJob, m_sOutputFile.c_str()) < 0)
    {
        DoSetLastError(ExportError::CannotOpen);
        FreeJob();
        return kStepFailed;
    }
    // Set only after a successful open; until then page steps fail and the end step delivers
    // nothing.
    m_bDocumentOpen = true;
    return kStepDone;
}

int CExportTypePDF::OnBeginPageExporting(const CPropertyNode& page)
{
    return RunStep(u"OnBeginPageExporting(...)",
                   [&]
                   {
                       if (!m_bDocumentOpen)
                           return kStepFailed;
                       const CComPtr<IStream> stream = GetDrawingStream(page);
                       if (!stream)
                       {
                           DebugLog(Trace::Plain, u"WRN: page images stream is NULL, page may be missing.");
                           // A page without a picture is skipped and no error is set, so the
                           // remaining pages still make a document.
                           return kStepDone;
                       }
                       return AddPage(page, *stream);
                   });
}

int CExportTypePDF::AddPage(const CPropertyNode& page, IStream& stream)
{
    CByteArray bytes = ReadWholeStream(stream);
    bytes.reserve(std::max(bytes.size(), kSmallestPageBuffer));
    CEmfHeaderView header(bytes);
    if (header.IsValid())
    {
        // A page turned to landscape whose picture stands upright: the picture is turned with it.
        const CRect rect = page.GetRect(u"Standard Properties/Rect", {});
        const bool pageIsLandscape = IsLandscape(double(rect.Width()), double(rect.Height()));
        // Works both ways round: a page of 16838 by 11906 with a frame of 21000 by 29700 has its
        // picture turned, and so does an upright page with a wide frame. The header refers to the
        // bytes, so this must happen before they are moved into the metafile.
        if (pageIsLandscape != header.IsLandscape())
            header.SwapSides();
    }
    const CEnhMetaFileHolder metafile(std::move(bytes));
    if (!metafile.GetMetaFile())
    {
        DebugLog(Trace::Plain, u"CExportTypePDF::OnBeginPageExporting(): ERROR %s\n", metafile.GetErrorText());
        DoSetLastError(ExportError::StepFailed, 0, metafile.DescribeMissingMetafile(m_nCurrentPage));
        return kStepFailed;
    }
    if (m_pEngine->m_pAddPage(m_nJob, metafile.GetMetaFile()) != 0)
    {
        // Damage found in the metafile gives the more exact message; the general one is used when
        // none is found.
        DoSetLastError(ExportError::StepFailed, 0,
                       FindPageMetafileDamage(m_nCurrentPage, metafile.GetMetaFile()->bytes)
                           .value_or(u"The page could not be added to the PDF document."));
        return kStepFailed;
    }
    return kStepDone;
}

// Nothing is left to do, as AddPage has already handed over the complete page.
int CExportTypePDF::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()", [] { return kStepDone; });
}

bool CExportTypePDF::FinishDocument()
{
    m_bDocumentOpen = false;
    // Cleared first, so that an error read afterwards stems from finishing and not from an earlier
    // call. It is read before FreeJob, which could overwrite it.
    ClearLastSystemError();
    const bool finished = m_pEngine->m_pFinish(m_nJob) == 0;
    const int error = GetLastSystemError();
    FreeJob();
    if (!finished)
    {
        // A full disk, or a file that could not be made whole: there is no result to deliver.
        const CStringView message = u"The PDF document could not be written";
        DoSetLastError(ExportError::StepFailed, 0,
                       error != 0 ? Format(u"%s: %s", message, GetSystemErrorText(error)) : Concat({message, u"."}));
    }
    return finished;
}

// Can be called repeatedly: the handle is reset as it is passed on, so a job is freed once.
// Without a job the engine is not called, which matters to the destructor when the module never
// loaded.
void CExportTypePDF::FreeJob()
{
    m_bDocumentOpen = false;
    if (m_nJob != kNoJob)
        m_pEngine->m_pFreeJob(std::exchange(m_nJob, kNoJob));
}

int CExportTypePDF::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            // A document that lacks a page never takes the place of an earlier one: the job goes unfinished.
            if (!m_bDocumentOpen || m_nLastError != ExportError::None)
            {
                FreeJob();
                return kStepFailed;
            }
            if (!FinishDocument())
                return kStepFailed;
            AddResultFile(m_sOutputFile);
            CString output = m_sOutputFile;
            // The invoice goes in before the signature: embedding it afterwards would change what was signed.
            bool delivered = true;
            // A failed invoice does not end the step: the file is still signed and delivered, but
            // the step reports failure.
            if (IsZUGFeRDAsked() && m_options.IsOn(Key::PDFAMode) && !UseZUGFeRD(m_options, output))
            {
                DoSetLastError(ExportError::StepFailed, 0, u"");
                delivered = false;
            }
            // A failed signature, by contrast, stops before delivery.
            if (!SignIfAsked(output))
                return kStepFailed;
            // Deliver stands first in the condition, so it runs even when the invoice has failed.
            return Deliver(kDelivery, output) == kStepDone && delivered ? kStepDone : kStepFailed;
        });
}

std::int32_t CExportTypePDF::SignResult(CRvExportOptions& options, CString& fileName)
{
    return SignExportResult(*this, GetPDFSigningRules(), options, fileName) ? 1 : 0;
}
