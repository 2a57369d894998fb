#include "office_exports/docx/docx_exporter.h"

#include "frame/string_helpers.h"
#include "office_exports/docx/docx_rtf_text.h"
#include "office_exports/docx/docx_table_names.h"
#include "office_exports/office_table.h"
#include "platform/page_names.h"
#include "platform/text.h"

namespace
{
const CExporterProfile kProfile{
    .name = u"DOCX",
    .tracePrefix = u"CExpOpenXml",
    .descriptionText = 2668,
    .icon = 160,
    .filterText = 2669,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_SINGLETHREADED},
};

const COfficeProfile kOffice{
    .assemblyName = u"OpenXml",
    .kindName = u"DOCX",
    .destinationNoteText = 2705,
    .extension = u"docx",
    .deliversRTFAsObject = true,
    .table = {.fillsGapsBetweenLines = true, .closesFooters = true, .startsAtPaintRect = true},
};

void WriteDocumentFailure(CRvxExporter& exporter, const CString& path)
{
    exporter.DoSetLastError(ExportError::StepFailed, 0, u"The document could not be written: " + path);
}
} // namespace

void COpenXmlDll::ResolveFunctions()
{
    Resolve(JobOpen, "JobOpen");
    Resolve(JobClose, "JobClose");
    Resolve(CreateDocument, "CreateDocument");
    Resolve(SetProgressManager, "SetProgressManager");
    Resolve(SaveDocument, "SaveDocument");
    Resolve(AddLine, "AddLine");
    Resolve(AddRect, "AddRect");
    Resolve(AddImage, "AddImage");
    Resolve(AddOval, "AddOval");
    Resolve(AddTextArea, "AddTextArea");
    Resolve(AddParagraphToTextArea, "AddParagraphToTextArea");
    Resolve(SaveTextArea, "SaveTextArea");
    Resolve(AddPageProperties, "AddPageProperties");
    Resolve(AddTable, "AddTable");
    Resolve(AddRow, "AddRow");
    Resolve(SaveTable, "SaveTable");
    Resolve(AddCell, "AddCell");
    Resolve(AddLineProperty, "AddLineProperty");
    Resolve(WriteLineProperties, "WriteLineProperties");
    Resolve(AddTextToCell, "AddTextToCell");
    Resolve(AddImageToCell, "AddImageToCell");
    Resolve(AddRtfText, "AddRtfText");
    Resolve(AddRtfTextToCell, "AddRtfTextToCell");
    Resolve(AddDummyToCell, "AddDummyToCell");
    Resolve(SetScalingFactors, "SetScalingFactors");
    Resolve(SetGrid, "SetGrid");
    Resolve(SavePage, "SavePage");
}

CExpOpenXml::CExpOpenXml() : COfficeExporter(kProfile, kOffice), m_loader(GetModuleFolder())
{
    m_options.SetDefaultValues();
    m_verbosity = CVerbositySettings(m_options);
}

CExpOpenXml::~CExpOpenXml()
{
    CloseJob();
}

HRESULT CExpOpenXml::OnOptionsDialog(HWND parent)
{
    COpenXmlDlgOptions dialog(parent);
    return RunOptionsDialog(dialog, u"DOCX:OnOptionsDialog(%p)");
}

void CExpOpenXml::ReadSettings()
{
    m_nFontScaling = m_options.GetInt(Key::DOCXFontScaling);
    m_bAllPagesOneFile = m_options.IsExactly(Key::DOCXAllPagesOneFile, u"1");
}

void CExpOpenXml::CloseAssemblyJob(int job)
{
    if (m_loader.IsComplete())
        m_loader.JobClose(job);
}

bool CExpOpenXml::OpenDocument(const CString& path, CStringView failureLine)
{
    // A document per page is written under a hidden name and takes its place once every page is written.
    const CString& written = m_bAllPagesOneFile ? path : StagePageFile(path);
    m_nJob = m_loader.JobOpen(m_bDebug ? 1 : 0);
    if (m_bAllPagesOneFile && m_nJob > 0)
        m_loader.SetProgressManager(m_nJob, m_pProgress.Get());
    if (m_nJob < 1)
    {
        m_nJob = 0;
        FailStep(ExportError::CannotOpen, u"No valid job for DOCX export!!!");
        return false;
    }
    if (m_loader.CreateDocument(m_nJob, written.c_str()) == 0)
    {
        CloseJob();
        FailStep(ExportError::CannotOpen, failureLine);
        return false;
    }
    m_sDocumentPath = path;
    m_documents.push_back(path);
    return true;
}

bool CExpOpenXml::SaveDocument()
{
    if (m_nJob <= 0)
        return true;
    const bool saved = m_loader.SaveDocument(m_nJob) != 0;
    CloseJob();
    if (!saved)
    {
        m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), m_sDocumentPath), m_documents.end());
        WriteDocumentFailure(*this, m_sDocumentPath);
    }
    return saved;
}

int CExpOpenXml::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            CloseJob();
            m_documents.clear();
            m_tableNames = {};
            m_mapGrids.clear();
            if (!PrepareExport(m_loader, m_bPreview))
                return kStepFailed;
            if (m_bPreview)
                return kStepDone;
            const CString path = InsertPageNumber(GetTargetPath(), 1);
            if (!OpenDocument(path, u"Error create OpenXml document!!!"))
                return kStepFailed;
            m_loader.SetScalingFactors(m_nJob, ToDouble(m_options.GetOption(Key::DOCXCellScalingWidth)),
                                       ToDouble(m_options.GetOption(Key::DOCXCellScalingHeight)));
            return kStepDone;
        });
}

int CExpOpenXml::OnBeginPageExporting(const CPropertyNode&)
{
    return RunStep(
        u"OnBeginPageExporting()",
        [this]
        {
            if (m_bPreview)
                return kStepDone;
            if (!m_bAllPagesOneFile && m_nPageCounter > 1)
            {
                const CString path = GetPageDocumentPath(m_sExportPath, m_options.GetOption(Key::File), m_nPageCounter);
                if (!OpenDocument(path, u"Error create OpenXml document!!! (All pages different file)"))
                    return kStepFailed;
            }
            if (m_nJob <= 0)
                return kStepFailed;
            // A page that differs in size or orientation from the one before starts a section of its own.
            const CPoint size = m_pageInfo.physicalTwips;
            const bool landscape = m_pageInfo.isLandscape;
            if (m_nPageCounter == 1 || !m_bAllPagesOneFile || size != m_lastPageSize || landscape != m_bLastLandscape)
                m_loader.AddPageProperties(m_nJob, landscape ? 2 : 1, ClampToInt(size.y), ClampToInt(size.x), 0, 0, 0,
                                           0, m_nPageCounter);
            m_lastPageSize = size;
            m_bLastLandscape = landscape;
            if (!m_bAllPagesOneFile)
                m_nTableRow = 0;
            return kStepDone;
        });
}

int CExpOpenXml::OnEndPageExporting(const CPropertyNode&)
{
    return RunStep(u"OnEndPageExporting()",
                   [this]
                   {
                       if (m_nJob <= 0)
                           return kStepDone;
                       m_loader.SavePage(m_nJob, m_nPageCounter + 1);
                       if (!m_bAllPagesOneFile && !SaveDocument())
                           return kStepFailed;
                       return kStepDone;
                   });
}

int CExpOpenXml::OnEndExporting()
{
    return RunDocumentEndStep(
        [this]
        {
            if (m_bPreview)
                return kStepDone;
            // A document that lacks a page is not saved: an earlier one of its name stays.
            if (m_nLastError != ExportError::None)
            {
                CloseJob();
                return kStepFailed;
            }
            const bool saved = SaveDocument();
            if (!saved || m_documents.empty())
                return kStepFailed;
            return DeliverDocuments(m_documents, m_documents.front());
        });
}

double CExpOpenXml::ToRecordUnit(std::int64_t scm) const
{
    return static_cast<double>(static_cast<float>(scm) / 1000.0f);
}

bool CExpOpenXml::SendLines(const CPropertyNode& paragraph, const TextItem& item)
{
    std::vector<std::pair<CString, double>> lines;
    CPropertyNode(paragraph, u"LineProperties")
        .EnumChildren(u"Line",
                      [&lines](const CPropertyNode& line) {
                          lines.emplace_back(line.GetString(u"Text"), ToDouble(line.GetString(u"IntercharSpacingPt")));
                      });
    if (lines.empty() || !IsJobOpen())
        return !lines.empty();
    for (const auto& [text, spacing] : lines)
        m_loader.AddLineProperty(m_nJob, text.c_str(), spacing);
    TextItem withoutText = item;
    withoutText.value = u"";
    m_loader.WriteLineProperties(m_nJob, &withoutText);
    return true;
}

int CExpOpenXml::SendTable(const RectRecord& rect)
{
    if (!IsJobOpen())
        return 0;
    std::int32_t second = 0;
    const int handle =
        m_loader.AddTable(m_nJob, m_tableNames.IsNewTable() ? 0 : 1, m_options.GetInt(Key::DOCXFloatingTableMode),
                          m_tableNames.GetName().c_str(), &rect, &second);
    m_mapTableHandles[handle] = second;
    return handle;
}

void CExpOpenXml::SaveTable(int table)
{
    if (!IsJobOpen() || table <= 0)
        return;
    const int second = m_mapTableHandles[table];
    m_mapTableHandles.erase(table);
    m_loader.SaveTable(m_nJob, second > 0 ? second : table);
}

void CExpOpenXml::FillCellSide(const CCellSide& side, std::int32_t& type, double& width, std::int32_t& color) const
{
    type = FrameFlagToStyle(side.type);
    width = FrameWidthToEighthPoints(side.widthScm / 1000.0);
    color = side.color;
}

void CExpOpenXml::CompleteTextItem(TextItem& item, const CPropertyNode& paragraph) const
{
    item.lineSpacing = paragraph.GetInt(u"LineSpacing");
    item.autoLineSpacing = m_options.IsExactly(Key::DOCXForceAutoLineSpacing, u"1") ? 1 : 0;
    item.lineHeight = item.fontSize + 1.5 * m_nFontScaling / 100.0;
}

CString CExpOpenXml::PrepareParagraphText(CString text) const
{
    text = COfficeExporter::PrepareParagraphText(std::move(text));
    // Word drops a paragraph's leading and doubled line breaks; a blank keeps each of them.
    if (text.starts_with(u'\n'))
        text.insert(0, u" ");
    while (ReplaceAll(text, u"\n\n", u"\n \n") > 0)
    {
    }
    return text;
}

bool CExpOpenXml::IsRowExact(bool fixedByReport) const
{
    return fixedByReport || IsFixedLayoutProject(m_pageInfo.projectType);
}

void CExpOpenXml::NameTable(const CPropertyNode& object)
{
    m_tableNames.Name({object.GetString(u"ID"),
                       EqualsNoCase(object.GetString(u"Type Dependent Properties/SubItem/Type"), u"crosstab"),
                       m_pageInfo.projectType},
                      m_bAllPagesOneFile, m_options.GetInt(Key::DOCXFloatingTableMode));
}

void CExpOpenXml::OnTable(const CPropertyNode& object)
{
    NameTable(object);
    HandleIfVisible(object);
}

std::unique_ptr<COfficeRvObject> CExpOpenXml::CreateTable(const CPropertyNode& node, const CObjectRequest& request,
                                                          bool inCell)
{
    if (request.type == ObjectType::Extension)
        m_tableNames.NameCrosstab(node.GetString(u"ID"));
    const int id = node.GetInt(u"ID", -1);
    const bool sharesGrid = m_options.GetInt(Key::DOCXFloatingTableMode) != 1;
    const auto stored = m_mapGrids.find(id);
    auto table = std::make_unique<COfficeTable>(
        *this, node, inCell, sharesGrid && stored != m_mapGrids.end() ? stored->second : CCoordinateList{});
    if (!inCell)
        table->Write();
    m_mapGrids.try_emplace(id, table->GetGrid());
    return table;
}

bool CExpOpenXml::ContinuesTable(const CPropertyNode& node) const
{
    return m_mapGrids.contains(node.GetInt(u"ID", -1));
}

std::unique_ptr<COfficeRvObject> CExpOpenXml::CreateRTFText(const CPropertyNode& node, bool inCell)
{
    return MakeWritten<COpenXmlRTFText>(*this, node, inCell);
}
