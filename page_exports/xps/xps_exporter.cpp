#include "page_exports/xps/xps_exporter.h"

#include "api/preview_file.h"
#include "api/report_objects.h"
#include "frame/metafile_holder.h"
#include "platform/files.h"
#include "platform/little_endian.h"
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

/// Which page of the preview is damaged, and how: the conversion answers only that one is. None where the pages
/// are sound, or the preview cannot be read again.
std::optional<CString> FindDamagedPreviewPage(const CString& preview)
{
    constexpr std::size_t kLengthSize = 8;
    try
    {
        const CByteArray bytes = ReadWholeFile(preview);
        const CByteView file(bytes);
        if (file.size() < PreviewFile::kSignature.size())
            return std::nullopt;
        std::size_t position = PreviewFile::kSignature.size();
        for (int page = 1; file.size() - position >= kLengthSize; ++page)
        {
            const auto size = ReadLittleEndian<std::uint64_t>(file, position);
            position += kLengthSize;
            if (size > file.size() - position)
                return DescribePageMetafileFailure(page, u"the preview ends inside its metafile");
            if (std::optional<CString> damage = FindPageMetafileDamage(page, file.subspan(position, size)))
                return damage;
            position += size;
        }
    }
    catch (const CException&)
    {
    }
    return std::nullopt;
}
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
            const std::optional<CString> damage = !failedBefore && converted == PreviewError::DamagedPreview
                                                      ? FindDamagedPreviewPage(preview)
                                                      : std::nullopt;
            DeleteFile(preview);
            if (converted < 0)
            {
                // Nothing was written: there is nothing to list or deliver. The user learns which file could not
                // be written and why, where the system said why, or which page is damaged and how.
                if (!failedBefore && converted == PreviewError::CannotWrite && reason != 0)
                    DoSetLastError(converted, 0, GetFileErrorMessage(reason, target));
                else if (damage)
                    DoSetLastError(converted, 0, *damage);
                else
                    DoSetLastError(converted);
                return converted;
            }
            AddResultFile(target);
            const int delivered = Deliver(kDelivery, target);
            return converted != 0 ? converted : delivered;
        });
}
