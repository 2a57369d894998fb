// The layout path: each page picture goes to the engine's text device, which writes the page as text into a file of
// its own. With "Export.AllInOneFile" the pages are joined into the first page's file.
#include "api/text_device.h"
#include "data_exports/text/txt_exporter.h"
#include "frame/engine_temp_file.h"
#include "frame/metafile_holder.h"
#include "platform/files.h"
#include "platform/page_names.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace
{
/// The mark with which the device begins a page file in that emulation's character set.
CByteView GetByteOrderMark(CStringView charset)
{
    static constexpr std::uint8_t kUTF16[] = {0xFF, 0xFE};
    static constexpr std::uint8_t kUTF8[] = {0xEF, 0xBB, 0xBF};
    if (charset == u"UNICODE")
        return kUTF16;
    return charset == u"UTF8" ? CByteView(kUTF8) : CByteView();
}
} // namespace

bool CExportTypeTXT::HasDeviceJob()
{
    if (m_pDevice && m_pDevice->IsOpen())
        return true;
    DoSetLastError(ExportError::CannotOpen, 0, u"The engine offers no text device for the page layout.");
    return false;
}

int CExportTypeTXT::ExportLayoutPage(const CPropertyNode& page)
{
    if (!HasDeviceJob())
        return kStepFailed;
    const CEnhMetaFileHolder metafile(GetDrawingStream(page).Get());
    if (!metafile.GetMetaFile())
    {
        DoSetLastError(ExportError::StepFailed, 0, Format(u"Page %d came without its picture.", m_nCurrentPage));
        return kStepFailed;
    }
    // A page that is joined goes to a temporary file of the engine's first: a file that a device names after the page
    // could be a user's, and the first page's file must not replace an earlier one before every page is in it.
    std::optional<CTemporaryFile> joinedPage;
    if (JoinsPages())
    {
        joinedPage.emplace(CreateEngineTempFile(u"txt"));
        m_pDevice->SetOption(TextDeviceKey::Destination, Concat({u"FILE:", joinedPage->GetPath()}));
        m_pDevice->SetOption(TextDeviceKey::DefaultFilename, joinedPage->GetPath());
    }
    CString pageFile;
    ClearLastSystemError();
    const int result = RenderLayoutPage(metafile.GetMetaFile(), pageFile);
    if (result != kStepDone)
    {
        // The end step must not deliver a file that lacks the page. Where the device tells which file it could not
        // write, and the system why, the user learns both.
        const int reason = GetLastSystemError();
        CString text = Format(u"The text device could not write page %d (error %d).", m_nCurrentPage, result);
        if (result == TextDeviceError::CannotWrite && reason != 0 && !pageFile.empty())
            text = Concat({CStringView(text).substr(0, text.size() - 1), u": ", GetFileErrorMessage(reason, pageFile)});
        else if (result == TextDeviceError::DamagedPage)
            text = FindPageMetafileDamage(m_nCurrentPage, metafile.GetMetaFile()->bytes).value_or(text);
        DoSetLastError(ExportError::StepFailed, 0, text);
        return result;
    }
    return KeepPageFile(pageFile);
}

/// A page that the device could not write still has the name it was to have, where the device tells it.
int CExportTypeTXT::RenderLayoutPage(HENHMETAFILE metafile, CString& pageFile)
{
    const auto stream = MakeCom<CMemoryStream>();
    const int result = m_pDevice->RenderPage(metafile, *stream);
    const int named = m_pDevice->GetFileName(*stream, pageFile);
    if (named != 0)
        pageFile.clear();
    return result != 0 ? result : named;
}

bool CExportTypeTXT::JoinsPages() const
{
    return m_options.IsExactly(Key::AllInOneFile, u"1");
}

int CExportTypeTXT::KeepPageFile(const CString& pageFile)
{
    if (!JoinsPages())
    {
        AddResultFile(StageDevicePage(pageFile, m_options.GetOption(Key::Path)));
        return kStepDone;
    }
    try
    {
        JoinPageFile(pageFile);
        return kStepDone;
    }
    catch (const CFileException& failure)
    {
        const CString message = GetErrorMessage(failure);
        if (!m_bQuiet)
            MessageBox(GetOwnerWindow(), message, OnGetDescription(), MB_ICONWARNING | MB_SETFOREGROUND);
        DebugLog(Trace::Plain, u"%s", message);
        DoSetLastError(ExportError::StepFailed, 0, message);
        return kStepFailed;
    }
}

/// The first page's file takes the name that the device gives a first page in the destination; the later pages
/// follow it without their byte-order marks.
void CExportTypeTXT::JoinPageFile(const CString& pageFile)
{
    const CByteArray bytes = ReadWholeFile(pageFile);
    CByteView page(bytes);
    const bool isFirst = !m_joinedFile;
    if (isFirst)
    {
        const CString target = GetTargetPath();
        const CString first = GetPageDocumentPath(GetFolderFromPath(target), GetFileNameFromPath(target), 1);
        m_joinedFile.emplace(first);
        AddResultFile(first);
    }
    else if (const CByteView mark = GetByteOrderMark(m_options.GetOption(Key::TXTCharset));
             !mark.empty() && page.size() >= mark.size() && std::ranges::equal(page.first(mark.size()), mark))
        page = page.subspan(mark.size());
    try
    {
        CFile file(m_joinedFile->GetPath(), isFirst ? CFile::Mode::Create : CFile::Mode::Append);
        file.Write(page);
        file.Close();
    }
    catch (const CFileException& failure)
    {
        // The pages are joined beside the file; the user knows it by its name.
        throw CFileException(failure.GetSystemError(), m_listResultFiles.front());
    }
    // A device that wrote into the first file itself keeps it.
    if (!IsSameFile(pageFile, m_listResultFiles.front()))
        DeleteFile(pageFile);
}

void CExportTypeTXT::CommitJoinedFile()
{
    if (!m_joinedFile)
        return;
    try
    {
        if (m_nLastError == ExportError::None)
            m_joinedFile->Commit();
    }
    catch (...)
    {
        m_joinedFile.reset();
        throw;
    }
    m_joinedFile.reset();
}
