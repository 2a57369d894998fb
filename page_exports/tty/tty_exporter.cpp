/*
 * Hands each page's metafile to a job of the text device, which writes the printer text, and
 * collects the names of the files written. The begin step opens the job and passes the options,
 * the pages share it, and the end step closes it before delivery. The options dialog opens a job
 * in the same member for its own use. In a quiet export to a file, the device writes into a
 * separate folder and the pages are staged from there for the target path.
 */
#include "page_exports/tty/tty_exporter.h"

#include "api/report_objects.h"
#include "frame/metafile_holder.h"
#include "platform/encoding.h"
#include "platform/paths.h"

namespace
{
const CExporterProfile kProfile{
    .name = u"TTY",
    .tracePrefix = u"TTY",
    .descriptionText = 2872,
    .icon = 109,
    .answersPictureSettings = false,
    .tracesParameters = false,
    .beginStepEntry = u"CExportTypeTTY::OnBeginExporting()",
};

// The code page is not stored: the begin step takes it from the engine for each export.
const CStreamLayout kLayout{
    .versions = {{u"***vornik TTY-Export-Options V1.0***",
                  {TextDeviceKey::Emulation, TextDeviceKey::Destination, TextDeviceKey::DefaultFilename,
                   TextDeviceKey::AdvanceAfterPrint}}},
    .storeFailsSilently = true,
};

// Alone it leaves the file name to the device; with a path appended it names the file. The begin
// step tests for the bare form, so an option with a path no longer matches.
constexpr CStringView kFileDestination = u"FILE:";
// Characters without the closing zero: the buffers are one longer and start zeroed, so a text of
// full length still ends.
constexpr std::size_t kFileNameCapacity = 260, kOptionCapacity = 1024;

const CDeliveryPlan kDelivery{{DeliveryStep::Notice, DeliveryStep::Mail}};
} // namespace

CTTYExportOptions::CTTYExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CTTYExportOptions::SetOwnDefaults()
{
    SetDestinationDefaults(u"");
    SetOptions({
        {TextDeviceKey::Emulation, u"ESC/P"},
        {TextDeviceKey::Destination, kFileDestination},
        {TextDeviceKey::DefaultFilename, u"export.prn"},
        {TextDeviceKey::AdvanceAfterPrint, u"FormFeed"},
    });
}

CExportTypeTTY::CExportTypeTTY() : CStandardExporter(kProfile)
{
    m_options.SetDefaultValues();
}

int CExportTypeTTY::OnGetVerbosity(int request, CStringView)
{
    return Request::TypeOf(request) == ObjectType::Page ? Delivery::EnhancedMetafile : Delivery::None;
}

void CExportTypeTTY::OpenJob()
{
    // Closes an earlier job before the next one is opened. Without this line the new job would be
    // opened first, while the old one still existed.
    m_hTextJob.reset();
    m_hTextJob.reset(OutTextJobOpen(GetOwnerWindow(), m_nLanguage, u"TTY"));
}

void CExportTypeTTY::PassOptions(std::initializer_list<CStringView> keys)
{
    // A view need not end in a zero, so the key is copied into a string; the copy lives until the
    // call is over.
    for (const CStringView key : keys)
        OutTextJobSetOption(m_hTextJob.get(), CString(key).c_str(), m_options.GetOption(key).c_str());
}

// The options go into a fresh job, the device's dialog edits them there, and they are read back
// afterwards. A result other than 0 returns before that, which leaves the options as they were.
// The default file name takes no part in this.
HRESULT CExportTypeTTY::OnOptionsDialog(HWND parent)
{
    OpenJob();
    PassOptions({TextDeviceKey::Emulation, TextDeviceKey::Destination, TextDeviceKey::AdvanceAfterPrint});
    if (OutTextJobOptionsDialog(m_hTextJob.get(), parent) != 0)
        return E_FAIL;
    for (const CStringView key :
         {TextDeviceKey::Emulation, TextDeviceKey::Destination, TextDeviceKey::AdvanceAfterPrint})
    {
        char16_t value[kOptionCapacity + 1] = {};
        OutTextJobGetOption(m_hTextJob.get(), CString(key).c_str(), value, kOptionCapacity);
        m_options.SetOption(key, ViewOf(value));
    }
    m_hTextJob.reset();
    return S_OK;
}

int CExportTypeTTY::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            OpenJob();
            // The text device decides where its text goes; only a quiet export with a path names a file of its own.
            if (ReadQuietMode() && m_options.IsExactly(TextDeviceKey::Destination, kFileDestination))
            {
                // Tells RenderPage to stage the device's files and the end step to restore the
                // option.
                m_bFileDestination = true;
                SettleExportPath();
                // The option shows the final target, while m_sDeviceDestination holds the folder
                // that the device really writes to.
                m_options.SetOption(TextDeviceKey::Destination, Concat({kFileDestination, GetTargetPath()}));
                // The device puts each page in its place as it writes it: its pages go to a folder of the export's
                // own and take their places together, once every page is written.
                m_sDeviceDestination =
                    Concat({kFileDestination, OpenDevicePageFolder(), GetFileNameFromPath(GetTargetPath())});
            }
            PassOptions({TextDeviceKey::Emulation, TextDeviceKey::Destination, TextDeviceKey::DefaultFilename,
                         TextDeviceKey::AdvanceAfterPrint});
            // Has to follow PassOptions, which has just given the job the final target; this
            // replaces it for the device alone.
            if (m_bFileDestination)
                OutTextJobSetOption(m_hTextJob.get(), CString(TextDeviceKey::Destination).c_str(),
                                    m_sDeviceDestination.c_str());
            const CString emulation = m_options.GetOption(TextDeviceKey::Emulation);
            // An unknown emulation is only traced, and the export goes on.
            if (std::ranges::find(TextDeviceKey::kEmulations, CStringView(emulation)) ==
                std::end(TextDeviceKey::kEmulations))
                DebugLog(Trace::Plain, u"TTY.Emulation '%s' is not one of the text device's: it writes %s", emulation,
                         TextDeviceKey::kEmulations[0]);
            // The plain ANSI text is written in the engine's code page, which must be one that can be written.
            if (emulation == TextDeviceKey::kPlainTextANSI)
                CheckCodePage(GetCodePage());
            OutTextJobSetOption(m_hTextJob.get(), CString(TextDeviceKey::CodePage).c_str(),
                                Format(u"%d", GetCodePage()).c_str());
            return kStepDone;
        });
}

int CExportTypeTTY::OnBeginPageExporting(const CPropertyNode& page)
{
    return RunStep(u"OnBeginPageExporting()",
                   [&]
                   {
                       if (!m_bExportStarted)
                           return kStepFailed;
                       return RenderPage(page) ? kStepDone : kStepFailed;
                   });
}

// Renders one page and records the file it went to. The device's result is judged only after the
// system's reason and the file name have been fetched, since the error message may need both.
bool CExportTypeTTY::RenderPage(const CPropertyNode& page)
{
    const CComPtr<IStream> picture = GetDrawingStream(page);
    const CEnhMetaFileHolder metafile(picture.Get());
    if (!metafile.GetMetaFile())
        return DoSetLastError(ExportError::StepFailed, 0, metafile.DescribeMissingMetafile(m_nCurrentPage)), false;
    const auto stream = MakeCom<CMemoryStream>();
    // Cleared first, so that a reason found afterwards comes from this rendering and not from an
    // earlier call. It is read at once, before the query for the name can change it.
    ClearLastSystemError();
    const int rendered = OutTextJobRenderPage(m_hTextJob.get(), metafile.GetMetaFile(), stream.Get());
    const int reason = GetLastSystemError();
    char16_t name[kFileNameCapacity + 1] = {};
    const int named = OutTextJobGetFileName(m_hTextJob.get(), stream.Get(), name, kFileNameCapacity);
    if (rendered != 0)
    {
        // Where the device tells which file or printer it could not write, and the system why, the user learns both.
        const std::optional<CString> damage =
            rendered == TextDeviceError::DamagedPage
                ? FindPageMetafileDamage(m_nCurrentPage, metafile.GetMetaFile()->bytes)
                : std::nullopt;
        // The detailed message needs all three: a write failure, a file name and a system reason.
        // If one is missing, a write failure is reported by its code alone, as the damage is
        // looked up only for a damaged page.
        if (rendered == TextDeviceError::CannotWrite && named == 0 && reason != 0)
            DoSetLastError(rendered, 0, GetFileErrorMessage(reason, CString(ViewOf(name))));
        else if (damage)
            DoSetLastError(rendered, 0, *damage);
        else
            DoSetLastError(rendered);
        return false;
    }
    if (named != 0)
        return DoSetLastError(named), false;
    const CString written(ViewOf(name));
    // With a destination of the export's own, the name lies in the device's folder and is
    // exchanged for the staged one; otherwise the device's name is the result.
    AddResultFile(m_bFileDestination ? StageDevicePage(written, m_options.GetOption(Key::Path)) : written);
    return true;
}

int CExportTypeTTY::OnEndExporting()
{
    // Brings back the bare destination; with the path left in it, the next quiet export would not
    // match the test in the begin step. It stands outside RunEndStep so that it happens after a
    // failed export too, and the exchange clears the flag for the next one.
    if (std::exchange(m_bFileDestination, false))
        m_options.SetOption(TextDeviceKey::Destination, kFileDestination);
    // The job is closed before delivery, so the device is finished when the files are mailed.
    m_hTextJob.reset();
    return RunEndStep(
        [this]
        {
            // After a failed page the text is incomplete: nothing is mailed.
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            return Deliver(kDelivery, {});
        });
}
