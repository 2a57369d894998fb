#include "page_exports/xps/xps_exporter.h"

#include "api/preview_file.h"
#include "api/report_objects.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace
{
constexpr CStringView kPrinter = u"Microsoft XPS Document Writer";
/// What the system answers for a printer that is not installed.
constexpr int kInvalidPrinterName = 1801;

const CExporterProfile kProfile{
    .name = u"XPS",
    .tracePrefix = u"XPS",
    .descriptionText = 2892,
    .icon = 110,
    .filterText = 2893,
    .filterTextWithZIP = 2894,
    .answersPictureSettings = false,
    .tracesParameters = false,
    .beginStepEntry = u"CExportTypeXPS::OnBeginExporting()",
};

/// The options are neither saved nor loaded.
const CStreamLayout kLayout{};

constexpr CDestinationRules kDestination{.extension = u"xps"};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Open, DeliveryStep::Mail}};
} // namespace

CXPSExportOptions::CXPSExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CXPSExportOptions::SetOwnDefaults()
{
    SetDestinationDefaults(u"export.xps");
}

CExportTypeXPS::CExportTypeXPS() : CStandardExporter(kProfile)
{
    if (!PrinterExists(kPrinter))
    {
        DoSetLastError(ExportError::StepFailed, kInvalidPrinterName);
        return;
    }
    m_options.SetDefaultValues();
}

CExportTypeXPS::~CExportTypeXPS()
{
    if (const CString preview = m_options.GetOption(Key::PreviewFile); !preview.empty())
        DeleteFile(preview);
}

int CExportTypeXPS::OnGetVerbosity(int request, CStringView)
{
    return Request::TypeOf(request) == ObjectType::Preview ? Delivery::PreviewFile : Delivery::None;
}

/// The engine may name its preview file itself; otherwise asking for it makes a new empty file for the engine.
HRESULT CExportTypeXPS::OnGetOptionString(CStringView key, CString& value)
{
    if (!m_options.HasOption(key) && key == Key::PreviewFile)
        m_options.SetOption(Key::PreviewFile, CreateUniqueFile(GetTempDirectory(), u"rv"));
    return CStandardExporter::OnGetOptionString(key, value);
}

int CExportTypeXPS::OnBeginExporting()
{
    return RunBeginStep([this] { return ChooseDestination(kDestination) ? kStepDone : kStepFailed; });
}

int CExportTypeXPS::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            const CString preview = m_options.GetOption(Key::PreviewFile);
            const CString target = GetTargetPath();
            const bool failedBefore = m_nLastError != ExportError::None;
            ClearLastSystemError();
            const int converted =
                failedBefore ? m_nLastError : OutConvertPreview(preview.c_str(), target.c_str(), u"xps");
            const int reason = GetLastSystemError();
            DeleteFile(preview);
            if (converted < 0)
            {
                // Nothing was written: there is nothing to list or deliver. The user learns which file could not
                // be written and why, where the system said why.
                if (!failedBefore && converted == PreviewError::CannotWrite && reason != 0)
                    DoSetLastError(converted, 0, GetFileErrorMessage(reason, target));
                else
                    DoSetLastError(converted);
                return converted;
            }
            AddResultFile(target);
            const int delivered = Deliver(kDelivery, target);
            return converted != 0 ? converted : delivered;
        });
}
