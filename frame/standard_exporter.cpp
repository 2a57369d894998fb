/*
 * Does the work that exporters share, steered by a profile: it answers option queries, traces
 * steps and guards an export from begin to end. RunBeginStep clears leftovers and records whether
 * its body succeeded; RunEndStep runs its own body only in that case and then cleans up on either
 * path. In between, page files are written under staged names, and PlacePageFiles puts them at
 * their targets. The begin and end steps must therefore be called in that order, with placing done
 * inside the end body.
 */
#include "frame/standard_exporter.h"

#include "frame/dialogs/base_dialog.h"
#include "platform/paths.h"

// The icon is loaded on first request and stays owned by m_pIcon, so the caller must not destroy
// the handle or use it after the exporter is gone.
HICON CStandardExporter::OnGetIcon()
{
    constexpr int kIconSize = 16;
    if (!m_pIcon)
        m_pIcon = LoadIconResource(m_pProfile->icon, kIconSize, kIconSize);
    return m_pIcon.get();
}

CString CStandardExporter::OnGetFileFilter() const
{
    const bool withZIP = m_pProfile->filterTextWithZIP != 0 && Options().IsExactly(Key::SaveAsZIPAvailable, u"1");
    return LoadResourceText(withZIP ? m_pProfile->filterTextWithZIP : m_pProfile->filterText);
}

HRESULT CStandardExporter::OnGetOption(int id, std::intptr_t& value)
{
    // The picture settings come before the switched-on list, so an id in both gets the setting,
    // not 1. They are 0 until ReadPictureSettings has run.
    const bool hasPictures = m_pProfile->answersPictureSettings;
    if (hasPictures && id == RVXEXPORT_OPTION_DEVICERESOLUTION)
        value = m_nResolution;
    else if (hasPictures && id == RVXEXPORT_OPTION_DEVICEBITSPERPIXEL)
        value = m_nBitsPerPixel;
    else if (hasPictures && id == RVXEXPORT_OPTION_QUALITY)
        value = m_nJPEGQuality;
    else if (std::ranges::count(m_pProfile->optionsSwitchedOn, id) > 0)
        value = 1;
    else
        return CRvxExporter::OnGetOption(id, value);
    return S_OK;
}

HRESULT CStandardExporter::OnGetOptionString(CStringView key, CString& value)
{
    value = Options().GetOption(key);
    // The value is overwritten even for an unknown key, so the return code alone tells whether the
    // option exists.
    return Options().HasOption(key) ? S_OK : E_INVALIDARG;
}

HRESULT CStandardExporter::OnSetOptionString(CStringView key, CStringView value)
{
    // An empty key resets the whole store, and the value is then ignored.
    if (key.empty())
        Options().SetDefaultValues();
    else
        Options().SetOption(key, value);
    return S_OK;
}

int CStandardExporter::SetParameters(CStringArchive& archive)
{
    return TransferParameters(u"SetParameters()", archive);
}

int CStandardExporter::GetParameters(CStringArchive& archive)
{
    return TransferParameters(u"GetParameters()", archive);
}

int CStandardExporter::TransferParameters(CStringView call, CStringArchive& archive)
{
    if (!m_pProfile->tracesParameters)
        return Options().Serialize(archive);
    DebugLog(Trace::Enter, u"%s:%s", m_pProfile->tracePrefix, call);
    const int result = Options().Serialize(archive);
    DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

int CStandardExporter::RunStep(CStringView call, const std::function<int()>& body)
{
    DebugLog(Trace::Enter, u"%s:%s", m_pProfile->tracePrefix, call);
    const int result = CatchFailures(body);
    DebugLog(Trace::Leave, u"->0x%08lx", result);
    return result;
}

int CStandardExporter::RunBeginStep(const std::function<int()>& body)
{
    // Cleared before the body runs, so a failing begin step cannot leave the flag of an earlier
    // export standing.
    m_bExportStarted = false;
    DropPageFiles();
    const auto run = [&]
    {
        // Dumping inside the lambda puts the options after the entering line and under
        // CatchFailures.
        Options().Dump();
        return body();
    };
    int result = 0;
    if (m_pProfile->beginStepEntry.empty())
        result = RunStep(u"OnBeginExporting()", run);
    else
    {
        DebugLog(Trace::Enter, u"%s", m_pProfile->beginStepEntry);
        result = CatchFailures(run);
        DebugLog(Trace::Leave, u"->0x%08lx", result);
    }
    m_bExportStarted = result == kStepDone;
    return result;
}

int CStandardExporter::RunEndStep(const std::function<int()>& body)
{
    constexpr CStringView kCall = u"OnEndExporting()";
    int result = kStepDone;
    // The flag is cleared before the body runs, so a second end call skips it. A skipped end step
    // still answers kStepDone.
    if (std::exchange(m_bExportStarted, false))
        result = RunStep(kCall, body);
    else
    {
        DebugLog(Trace::Enter, u"%s:%s", m_pProfile->tracePrefix, kCall);
        DebugLog(Trace::Leave, u"->0x%08lx (Export not started!)", kStepDone);
    }
    // Pages of an export that did not get as far as its delivery go.
    DropPageFiles();
    // Also runs when the body was skipped, so a staging folder made by a failed begin step is
    // released.
    EndStaging();
    return result;
}

int CStandardExporter::TraceVerbosity(int request, CStringView subtype, const std::function<int()>& answer) const
{
    DebugLog(Trace::Enter, u"%s:OnGetVerbosity(0x%08lx, %s)", m_pProfile->tracePrefix, request, subtype);
    const int code = answer();
    DebugLog(Trace::Leave, u"->0x%08lx", code);
    return code;
}

HRESULT CStandardExporter::RunOptionsDialog(CBaseDialog& dialog, CStringView entryLine)
{
    const bool traced = !entryLine.empty();
    if (traced)
    {
        DebugLog(Trace::Enter, entryLine, dialog.GetParent());
        Options().Dump();
    }
    const HRESULT result = dialog.Edit(Options()) ? S_OK : E_FAIL;
    if (traced && result == S_OK)
    {
        DebugLog(Trace::Plain, u"Options set to:");
        Options().Dump();
    }
    if (traced)
        DebugLog(Trace::Leave, u"->0x%08lx", result);
    return result;
}

void CStandardExporter::ReadPictureSettings()
{
    m_nResolution = Options().GetInt(Key::Resolution);
    m_nJPEGQuality = Options().GetInt(Key::JPEGQuality);
    m_nBitsPerPixel = Options().GetInt(Key::BitsPerPixel);
}

void CStandardExporter::PlacePageFiles()
{
    if (m_pageFiles.IsEmpty())
        return;
    // The list is renamed before Commit, so it already names the targets if Commit throws.
    for (CString& file : m_listResultFiles)
        file = m_pageFiles.GetTargetOf(file);
    m_pageFiles.Commit();
}

CString CStandardExporter::GetPictureFilePath(CStringView target)
{
    // The trailing separator keeps a sibling out: with the folder "tmp\a1", the path
    // "tmp\a10\x.png" does not match and is staged as a page file.
    if (HasStagingFolder() && target.starts_with(WithTrailingSeparator(m_sStagingFolder)))
        return CString(target);
    return StagePageFile(target);
}

const CString& CStandardExporter::OpenDevicePageFolder()
{
    // Closing first removes the folder of an earlier call, whose path would otherwise be lost.
    CloseDevicePageFolder();
    m_sDevicePageFolder = CreateUniqueFolder(GetTempDirectory(), u"rvpages");
    return m_sDevicePageFolder;
}

CString CStandardExporter::StageDevicePage(CStringView written, CStringView targetFolder)
{
    CString target = Concat({WithTrailingSeparator(targetFolder), GetFileNameFromPath(written)});
    try
    {
        // Within one file system the page is only renamed; else it is copied.
        const CString& staged = StagePageFile(target);
        // A failed move falls through to the copy below, as does a staged name equal to the
        // target.
        if (staged != target && MoveFile(written, staged))
            return target;
        CFile file(staged, CFile::Mode::Create);
        file.Write(ReadWholeFile(written));
        file.Close();
    }
    catch (const CFileException& failure)
    {
        // Keeps the system error but names the target, since the staged name would mean nothing to
        // the user.
        throw CFileException(failure.GetSystemError(), target);
    }
    // Reached only after a complete copy, so a failure above leaves the device's file in its
    // folder.
    DeleteFile(written);
    return target;
}

void CStandardExporter::CloseDevicePageFolder()
{
    // The member is emptied before the removal, so repeated calls do nothing.
    if (!m_sDevicePageFolder.empty())
        RemoveFolder(std::exchange(m_sDevicePageFolder, {}));
}

void CStandardExporter::DropPageFiles()
{
    m_pageFiles.Discard();
    CloseDevicePageFolder();
}

CString CStandardExporter::GetTitle(CStringView key) const
{
    const CString title = Options().GetOption(key);
    return title.empty() ? u"Ravora Report" : title;
}
