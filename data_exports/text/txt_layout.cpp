// The layout path: each page picture goes to the engine's text device, which writes the page as text into a file of
// its own. With "Export.AllInOneFile" the pages are joined into the first page's file.
#include "api/text_device.h"
#include "data_exports/text/txt_exporter.h"
#include "frame/engine_temp_file.h"
#include "frame/metafile_holder.h"
#include "platform/files.h"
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
    // A page that is joined to the first page's file goes to a temporary file of the engine's first: a file that a
    // device names after the page could be a user's.
    std::optional<CTemporaryFile> joinedPage;
    if (JoinsPages())
    {
        joinedPage.emplace(CreateEngineTempFile(u"txt"));
        m_pDevice->SetOption(TextDeviceKey::Destination, Concat({u"FILE:", joinedPage->GetPath()}));
        m_pDevice->SetOption(TextDeviceKey::DefaultFilename, joinedPage->GetPath());
    }
    CString pageFile;
    const int result = RenderLayoutPage(metafile.GetMetaFile(), pageFile);
    if (result != kStepDone)
    {
        // The end step must not deliver a file that lacks the page.
        DoSetLastError(ExportError::StepFailed, 0,
                       Format(u"The text device could not write page %d (error %d).", m_nCurrentPage, result));
        return result;
    }
    return KeepPageFile(pageFile);
}

int CExportTypeTXT::RenderLayoutPage(HENHMETAFILE metafile, CString& pageFile)
{
    const auto stream = MakeCom<CMemoryStream>();
    const int result = m_pDevice->RenderPage(metafile, *stream);
    return result != 0 ? result : m_pDevice->GetFileName(*stream, pageFile);
}

bool CExportTypeTXT::JoinsPages() const
{
    return !m_listResultFiles.empty() && m_options.IsExactly(Key::AllInOneFile, u"1");
}

int CExportTypeTXT::KeepPageFile(const CString& pageFile)
{
    if (!JoinsPages())
    {
        AddResultFile(pageFile);
        return kStepDone;
    }
    try
    {
        AppendPageFile(m_listResultFiles.front(), pageFile);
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

/// The page file goes only once it is part of the first; a device that wrote into the first file itself keeps it.
void CExportTypeTXT::AppendPageFile(const CString& target, const CString& pageFile) const
{
    if (IsSameFile(target, pageFile))
        return;
    CByteArray bytes = ReadWholeFile(pageFile);
    const CByteView mark = GetByteOrderMark(m_options.GetOption(Key::TXTCharset));
    const bool hasMark =
        !mark.empty() && bytes.size() >= mark.size() && std::ranges::equal(CByteView(bytes).first(mark.size()), mark);
    CFile file(target, CFile::Mode::Append);
    file.Write(CByteView(bytes).subspan(hasMark ? mark.size() : 0));
    file.Close();
    DeleteFile(pageFile);
}
