// DOCX: a Word document, or one per page, written through the export assembly.
#pragma once

#include "office_exports/docx/docx_options.h"
#include "office_exports/docx/docx_table_names.h"
#include "office_exports/office_exporter.h"

#include <map>

/// The entry points that documents need.
class COpenXmlDll final : public BaseDynLoader
{
public:
    using BaseDynLoader::BaseDynLoader;

    JobOpenFn* JobOpen = nullptr;
    JobCloseFn* JobClose = nullptr;
    CreateDocumentFn* CreateDocument = nullptr;
    SetProgressManagerFn* SetProgressManager = nullptr;
    SaveDocumentFn* SaveDocument = nullptr;
    AddLineFn* AddLine = nullptr;
    AddRectFn* AddRect = nullptr;
    AddImageFn* AddImage = nullptr;
    AddOvalFn* AddOval = nullptr;
    AddTextAreaFn* AddTextArea = nullptr;
    AddParagraphToTextAreaFn* AddParagraphToTextArea = nullptr;
    SaveTextAreaFn* SaveTextArea = nullptr;
    AddPagePropertiesFn* AddPageProperties = nullptr;
    AddTableFn* AddTable = nullptr;
    AddRowFn* AddRow = nullptr;
    SaveTableFn* SaveTable = nullptr;
    AddCellFn* AddCell = nullptr;
    AddLinePropertyFn* AddLineProperty = nullptr;
    WriteLinePropertiesFn* WriteLineProperties = nullptr;
    AddTextToCellFn* AddTextToCell = nullptr;
    AddImageToCellFn* AddImageToCell = nullptr;
    AddRtfTextFn* AddRtfText = nullptr;
    AddRtfTextToCellFn* AddRtfTextToCell = nullptr;
    AddDummyToCellFn* AddDummyToCell = nullptr;
    SetScalingFactorsFn* SetScalingFactors = nullptr;
    SetGridFn* SetGrid = nullptr;
    SavePageFn* SavePage = nullptr;

private:
    void ResolveFunctions() override;
};

class CExpOpenXml final : public COfficeExporter
{
public:
    CExpOpenXml();
    ~CExpOpenXml() override;

    CRvExportOptions& Options() override { return m_options; }

    COpenXmlDll& Assembly() { return m_loader; }
    int GetJob() const { return m_nJob; }
    double ToRecordUnit(std::int64_t scm) const override;
    std::int32_t GetRecordPage() const override { return m_bAllPagesOneFile ? m_nPageCounter : 1; }
    void SendRect(const RectRecord& rect) override { CallIfOpen(m_nJob, m_loader.AddRect, &rect); }
    void SendOval(const OvalRecord& oval) override { CallIfOpen(m_nJob, m_loader.AddOval, &oval); }
    void SendLine(const LineRecord& line) override { CallIfOpen(m_nJob, m_loader.AddLine, &line); }
    void SendImage(const PictureRecord& picture, bool inCell) override
    {
        CallIfOpen(m_nJob, inCell ? m_loader.AddImageToCell : m_loader.AddImage, &picture);
    }
    int SendTextArea(const RectRecord& rect) override { return CallIfOpen(m_nJob, m_loader.AddTextArea, &rect); }
    void SendParagraph(int area, const TextItem& item) override
    {
        CallIfOpen(m_nJob, m_loader.AddParagraphToTextArea, area, &item);
    }
    void SendTextToCell(const TextItem& item) override { CallIfOpen(m_nJob, m_loader.AddTextToCell, &item); }
    void SaveTextArea(int area) override { CallIfOpen(area > 0 ? m_nJob : 0, m_loader.SaveTextArea, area); }
    bool SendLines(const CPropertyNode& paragraph, const TextItem& item) override;
    int SendTable(const RectRecord& rect) override;
    void SendGrid(int table, const std::vector<double>& edges) override
    {
        CallIfOpen(m_nJob, m_loader.SetGrid, table, static_cast<std::int32_t>(edges.size()), edges.data());
    }
    void SendRow(int table, bool isExact, const RectRecord& rect) override
    {
        CallIfOpen(table > 0 ? m_nJob : 0, m_loader.AddRow, table, isExact ? 1 : 0, &rect);
    }
    void SendCell(int table, const RectRecord& rect) override
    {
        CallIfOpen(table > 0 ? m_nJob : 0, m_loader.AddCell, table, &rect);
    }
    void SendDummyToCell() override { CallIfOpen(m_nJob, m_loader.AddDummyToCell); }
    void SaveTable(int table) override;
    void FillCellSide(const CCellSide& side, std::int32_t& type, double& width, std::int32_t& color) const override;
    double ToPadding(int scm) const override { return scm == -1 ? -0.001 : scm / 1000.0; }
    void CompleteTextItem(TextItem& item, const CPropertyNode& paragraph) const override;
    CString PrepareParagraphText(CString text) const override;
    double GetPlaceholderSize() const override { return 1.0; }
    bool IsRowExact(bool fixedByReport) const override;
    bool IsFloatingTable() const override { return m_options.GetInt(Key::DOCXFloatingTableMode) == 1; }

private:
    HRESULT OnOptionsDialog(HWND parent) override;
    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;
    void OnTable(const CPropertyNode& object) override;
    void ReadSettings() override;

    bool OpenDocument(const CString& path, CStringView failureLine);
    bool SaveDocument();
    void CloseAssemblyJob(int job) override;
    void NameTable(const CPropertyNode& object);
    std::unique_ptr<COfficeRvObject> CreateTable(const CPropertyNode& node, const CObjectRequest& request,
                                                 bool inCell) override;
    std::unique_ptr<COfficeRvObject> CreateRTFText(const CPropertyNode& node, bool inCell) override;
    bool ContinuesTable(const CPropertyNode& node) const override;

    COpenXmlExportOptions m_options{*this};
    COpenXmlDll m_loader;
    bool m_bAllPagesOneFile = true;
    CString m_sDocumentPath;
    CStringList m_documents;
    CPoint m_lastPageSize;
    bool m_bLastLandscape = false;

    // Tables that go on across pages keep their name and grid.
    CTableNames m_tableNames;
    std::map<int, CCoordinateList> m_mapGrids;
    std::map<int, std::int32_t> m_mapTableHandles; ///< the second handle that the assembly may give a table
};
