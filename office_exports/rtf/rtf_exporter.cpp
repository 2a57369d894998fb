/*
 * Drives one RTF export from the choice of the file to its delivery. Beginning the export settles
 * the path and creates the document; each page starts with an empty text buffer, and its end
 * passes the collected text to the document; the last step closes the file and delivers it. While
 * m_pDocument is null, a page fails at its start. An error recorded along the way makes the last
 * step drop the document instead of closing it.
 */
#include "office_exports/rtf/rtf_exporter.h"

#include "platform/encoding.h"
#include "platform/paths.h"

namespace
{
const CExporterProfile kProfile{
    .name = u"RTF",
    .tracePrefix = u"RTF",
    .descriptionText = 2802,
    .icon = 101,
    .filterText = 2803,
    .filterTextWithZIP = 2804,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_SUPPRESS_SPANNED_CROSSTABCELLS},
    .tracesParameters = false,
};

const CDeliveryPlan kDelivery{
    .steps = {DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open},
    .opensInExportPath = false,
};

/// In a request: a text that cannot be written as one.
constexpr int kOnlyAsPicture = 0x200;

constexpr CStringView kCannotWrite = u"Unable to write to %s, it is read-only or opened by someone else.";
} // namespace

CExportTypeRTF::CExportTypeRTF() : CStandardExporter(kProfile)
{
    // The switches are read from the options, so the defaults have to be in place first.
    m_options.SetDefaultValues();
    ReadSwitches();
}

// Runs in the constructor and again once the file is chosen, so that options set in between count
// for the export. The options dialog refreshes m_bUsePosFrame by itself; the other settings wait
// for this call.
void CExportTypeRTF::ReadSwitches()
{
    m_verbosity = CVerbositySettings(m_options);
    m_bUsePosFrame = m_options.GetInt(Key::UsePosFrame) != 0;
    m_nPictureCode = m_options.GetPictureCode();
    ReadPictureSettings();
}

HRESULT CExportTypeRTF::OnGetOption(int id, std::intptr_t& value)
{
    // The quality of JPEG pictures is left to the engine.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the standard exporter's answer for it is passed over on purpose
    return id == RVXEXPORT_OPTION_QUALITY ? CRvxExporter::OnGetOption(id, value)
                                          : CStandardExporter::OnGetOption(id, value);
}

HRESULT CExportTypeRTF::OnOptionsDialog(HWND parent)
{
    DebugLog(Trace::Enter, u"RTF:OnOptionsDialog(0x%p)", parent);
    const HRESULT result = CRTFDlgOptions(parent).Edit(m_options) ? S_OK : E_FAIL;
    if (result == S_OK)
        m_bUsePosFrame = m_options.GetInt(Key::UsePosFrame) != 0;
    DebugLog(Trace::Leave, u"->0x%08lx", result);
    return result;
}

int CExportTypeRTF::OnGetVerbosity(int request, CStringView subtype)
{
    return TraceVerbosity(request, subtype, [&] { return GetDeliveryCode(request, subtype); });
}

int CExportTypeRTF::GetDeliveryCode(int request, CStringView subtype) const
{
    const int type = Request::TypeOf(request);
    const int setting = m_verbosity.GetSetting(type, subtype);
    // Has to come before the general table test, which does not look at cells: a table inside a
    // cell goes by the nested-table setting, not by that of its own type.
    if (IsTableRequest(type, {}) && Request::IsInCell(request))
        return PickDelivery(m_verbosity.nestedTable, {Delivery::AsObject, m_nPictureCode});
    if (IsTableRequest(type, subtype))
        return PickDelivery(setting, {Delivery::AsObject});
    switch (type)
    {
    case ObjectType::Text:
        // With the 0x200 bit set both places hold the picture code, so the setting cannot bring
        // back the text form.
        return PickDelivery(setting, {request & kOnlyAsPicture ? m_nPictureCode : Delivery::AsText, m_nPictureCode});
    case ObjectType::Rectangle:
        return PickDelivery(setting, {Delivery::AsObject});
    case ObjectType::Line:
    case ObjectType::Ellipse:
        return PickDelivery(setting, {m_nPictureCode, Delivery::AsObject});
    case ObjectType::RTF:
        return PickDelivery(setting, {Delivery::AsObject, m_nPictureCode});
    default:
        return PickDelivery(setting, {m_nPictureCode});
    }
}

int CExportTypeRTF::OnBeginExporting()
{
    return RunStep(u"OnBeginExporting()",
                   [this]
                   {
                       // Drops a document left over from an export that did not reach its end. If
                       // the choice of the file is then cancelled, the start of a page finds no
                       // document and fails.
                       m_pDocument.reset();
                       if (!ChooseFile())
                           return kStepFailed;
                       DebugLog(Trace::Plain, u"RTF:OnBeginExporting *********************************");
                       ReadSwitches();
                       return OpenDocument() ? kStepDone : kStepFailed;
                   });
}

/// Unlike the other exporters, this one keeps the document's full path in "Export.File".
bool CExportTypeRTF::ChooseFile()
{
    // The path option wins over the folder inside the file option: with the file "C:\out\a.rtf"
    // and the path "D:\reports", the file option becomes "D:\reports\a.rtf". Without a file name
    // the option is left alone.
    const CString file = m_options.GetOption(Key::File), path = m_options.GetOption(Key::Path);
    const CString name = GetFileNameFromPath(file);
    const CString folder = path.empty() ? GetFolderFromPath(file) : WithTrailingSeparator(path);
    if (!name.empty())
        m_options.SetOption(Key::File, folder + name);

    CDestination destination = m_options.IsExactly(Key::SaveAsZIP, u"1")
                                   ? ProposeDestination()
                                   : CDestination{folder, name, GetFileExtension(name)};
    m_bQuiet = m_options.IsOn(Key::Quiet);
    bool archiveChosen = false;
    // Quiet mode still asks when no file is set, as the document would have no name.
    if (!m_bQuiet || file.empty())
    {
        const std::optional<CDestination> choice = AskDestination({}, destination);
        if (!choice)
            return false;
        destination = *choice;
        archiveChosen = choice->IsZIP();
        m_options.SetOption(Key::SaveAsZIP, archiveChosen ? u"1" : u"0");
        if (archiveChosen)
        {
            m_options.SetOption(Key::ZIPFile, choice->file);
            m_options.SetOption(Key::ZIPPath, choice->folder);
        }
        // An archive keeps the document name that is already set; without one the document is
        // named after the archive, so "a.zip" gives "a.rtf".
        if (!choice->IsZIP() || name.empty())
            m_options.SetOption(Key::File, choice->folder + (choice->IsZIP() ? ChangeFileExtension(choice->file, u"rtf")
                                                                             : choice->file));
    }
    m_sExportPath = WithTrailingSeparator(GetFullPathName(destination.folder));
    // Read back from the option, which by now holds the outcome of the dialog. An archive that
    // comes from the options without a dialog leaves archiveChosen false, and its document is
    // written at this path.
    m_sDocumentPath = m_options.GetOption(Key::File);
    // The document of an archive chosen here only goes into the archive: a file of that name beside it stays.
    if (archiveChosen)
        m_sDocumentPath = CreateStagingFolder(destination.folder, std::nullopt) + GetFileNameFromPath(m_sDocumentPath);
    return true;
}

bool CExportTypeRTF::OpenDocument()
{
    DebugLog(Trace::Plain, u"RTF:OnBeginExporting nCodepage = %d", m_nCodePage);
    DebugLog(Trace::Plain, u"RTF:OnBeginExporting bUnicode = %d", IsMultiByteCodePage(m_nCodePage));
    const CString& path = m_sDocumentPath;
    // A file that cannot be created is recorded as an error with its path; other exceptions pass
    // on to the caller. m_pDocument was reset before, so it is still null then and the result is
    // false.
    try
    {
        m_pDocument = std::make_unique<CRTFDocument>(path, m_nCodePage, m_sProjectName, m_sDescription);
    }
    catch (const CFileException&)
    {
        DoSetLastError(ExportError::CannotOpen, 0, Format(kCannotWrite, path));
    }
    return m_pDocument != nullptr;
}

CRTFSectionFormat CExportTypeRTF::GetSectionFormat() const
{
    // A little wider than what the printer cannot reach, or word processors complain.
    const auto toMargin = [](std::int64_t offset) { return std::max<std::int64_t>(MulDiv(offset, 103, 100), 1); };
    // An offset of 300 twips becomes a margin of 309, and an offset of 0 becomes 1.
    return {m_pageInfo.physicalTwips,
            {toMargin(m_pageInfo.offsetTwips.x), toMargin(m_pageInfo.offsetTwips.y)},
            m_pageInfo.isLandscape};
}

int CExportTypeRTF::OnBeginPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnBeginPageExporting(...)",
                   [this]
                   {
                       if (!m_pDocument)
                           return kStepFailed;
                       // Text of a page that did not reach its end must not run into this one.
                       // With the counter at 0 the page's first shape gets order 1.
                       m_sPageText.clear();
                       m_nShapeOrder = 0;
                       m_pDocument->SetPageFormat(GetSectionFormat());
                       return kStepDone;
                   });
}

int CExportTypeRTF::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()",
                   [this]
                   {
                       // A frame belongs to the paragraph after it: the page's last frame gets one on this page,
                       // or the next page would take the frame.
                       if (m_bUsePosFrame && !m_sPageText.empty())
                           m_sPageText += CRTFFrameFormat::kEndOfFrames;
                       // The exchange leaves the buffer empty. A page without text got no closing
                       // paragraph above, so it is still empty here and adds no page.
                       m_pDocument->AddPage(std::exchange(m_sPageText, {}), GetSectionFormat());
                       return kStepDone;
                   });
}

int CExportTypeRTF::OnEndExporting()
{
    const int result = RunStep(u"OnEndExporting()",
                               [this]
                               {
                                   // A document that lacks a page is given up, and an earlier file of its name
                                   // stays.
                                   const std::unique_ptr<CRTFDocument> document = std::move(m_pDocument);
                                   if (m_nLastError != ExportError::None)
                                       return kStepFailed;
                                   if (!document)
                                       return kStepDone;
                                   FinishDocument(*document);
                                   return Deliver(kDelivery, document->GetFilePath());
                               });
    // Runs whether the step returned success or failure. The document object lives inside the step
    // and is gone by now.
    EndStaging();
    return result;
}

void CExportTypeRTF::FinishDocument(CRTFDocument& document)
{
    // Until it is closed whole, an earlier file of its name stays as it was.
    document.Close();
    // Comes after Close, which throws on failure: a document that was not written whole is not
    // listed as a result.
    AddResultFile(document.GetFilePath());
}
