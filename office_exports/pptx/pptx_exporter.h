// PPTX: a presentation with a slide for each page, written through the export assembly.
#pragma once

#include "office_exports/office_exporter.h"
#include "office_exports/pptx/pptx_options.h"

/// The entry points that presentations need.
class CPowerPointDll final : public BaseDynLoader
{
public:
    using BaseDynLoader::BaseDynLoader;

    // These start as null and are set by ResolveFunctions, so calling one is valid only after the
    // library has been loaded and its functions found.
    JobOpenPPFn* JobOpenPP = nullptr;
    JobClosePPFn* JobClosePP = nullptr;
    CreatePresentationFn* CreatePresentation = nullptr;
    SavePresentationFn* SavePresentation = nullptr;
    AddNewSlideFn* AddNewSlide = nullptr;
    PPAddRectFn* PPAddRect = nullptr;
    PPAddOvalFn* PPAddOval = nullptr;
    PPAddLineFn* PPAddLine = nullptr;
    PPAddTextAreaFn* PPAddTextArea = nullptr;
    PPAddParagraphToTextAreaFn* PPAddParagraphToTextArea = nullptr;
    PPSaveTextAreaFn* PPSaveTextArea = nullptr;
    PPAddImageFn* PPAddImage = nullptr;
    PPAddTableFn* PPAddTable = nullptr;
    PPAddRowFn* PPAddRow = nullptr;
    PPSaveTableFn* PPSaveTable = nullptr;
    PPAddCellFn* PPAddCell = nullptr;
    PPAddDummyToCellFn* PPAddDummyToCell = nullptr;
    PPSetGridFn* PPSetGrid = nullptr;
    PPAddTextToCellFn* PPAddTextToCell = nullptr;
    PPAddImageToCellFn* PPAddImageToCell = nullptr;
    PPSetProgressManagerFn* PPSetProgressManager = nullptr;

private:
    void ResolveFunctions() override;
};

// Connects the common office export to the assembly: the Send functions pass their records on
// through CallIfOpen with the job that OnBeginExporting opened. The handles that SendTextArea and
// SendTable return come back in the calls that fill and save the area or table.
class CExportTypePowerPoint final : public COfficeExporter
{
public:
    CExportTypePowerPoint();
    ~CExportTypePowerPoint() override;

    CRvExportOptions& Options() override { return m_options; }

    // Lengths go out in the report's own unit and are only changed to double: 1500 stays 1500.0.
    // Side widths are an exception, since FillCellSide converts them.
    double ToRecordUnit(std::int64_t scm) const override { return static_cast<double>(scm); }
    void SendRect(const RectRecord& rect) override { CallIfOpen(m_nJob, m_loader.PPAddRect, &rect); }
    void SendOval(const OvalRecord& oval) override { CallIfOpen(m_nJob, m_loader.PPAddOval, &oval); }
    void SendLine(const LineRecord& line) override { CallIfOpen(m_nJob, m_loader.PPAddLine, &line); }
    void SendImage(const PictureRecord& picture, bool inCell) override
    {
        CallIfOpen(m_nJob, inCell ? m_loader.PPAddImageToCell : m_loader.PPAddImage, &picture);
    }
    int SendTextArea(const RectRecord& rect) override { return CallIfOpen(m_nJob, m_loader.PPAddTextArea, &rect); }
    void SendParagraph(int area, const TextItem& item) override
    {
        CallIfOpen(m_nJob, m_loader.PPAddParagraphToTextArea, area, &item);
    }
    void SendTextToCell(const TextItem& item) override { CallIfOpen(m_nJob, m_loader.PPAddTextToCell, &item); }
    // A handle of 0 or less is no text area; job 0 then goes to CallIfOpen, the same value that
    // m_nJob has without a job.
    void SaveTextArea(int area) override { CallIfOpen(area > 0 ? m_nJob : 0, m_loader.PPSaveTextArea, area); }
    int SendTable(const RectRecord& rect) override { return CallIfOpen(m_nJob, m_loader.PPAddTable, &rect); }
    void SendGrid(int table, const std::vector<double>& edges) override
    {
        // The count and the pointer belong together: five edges are sent as 5 and bound four
        // columns.
        CallIfOpen(m_nJob, m_loader.PPSetGrid, table, static_cast<std::int32_t>(edges.size()), edges.data());
    }
    // Whether the height is exact is not passed on: PPAddRow gets only the table and the
    // rectangle.
    void SendRow(int table, bool /*isExact*/, const RectRecord& rect) override
    {
        CallIfOpen(table > 0 ? m_nJob : 0, m_loader.PPAddRow, table, &rect);
    }
    void SendCell(int table, const RectRecord& rect) override
    {
        CallIfOpen(table > 0 ? m_nJob : 0, m_loader.PPAddCell, table, &rect);
    }
    // Neither a table nor a cell is named, so the order of the calls decides where the placeholder
    // lands.
    void SendDummyToCell() override { CallIfOpen(m_nJob, m_loader.PPAddDummyToCell); }
    void SaveTable(int table) override { CallIfOpen(table > 0 ? m_nJob : 0, m_loader.PPSaveTable, table); }
    void FillCellSide(const CCellSide& side, std::int32_t& type, double& width, std::int32_t& color) const override;
    COLORREF ToCellFillColor(COLORREF color) const override;
    double ToPadding(int scm) const override { return scm; }
    double GetPlaceholderSize() const override { return 12.0; }

private:
    HRESULT OnOptionsDialog(HWND parent) override;
    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;
    void ReadSettings() override;
    std::unique_ptr<COfficeRvObject> CreateTable(const CPropertyNode& node, const CObjectRequest& request,
                                                 bool inCell) override;
    bool ContinuesTable(const CPropertyNode& node) const override;
    void CloseAssemblyJob(int job) override;

    // Gets a reference to an exporter still under construction; the default values are filled in
    // later, in the constructor's body.
    CPowerPointExportOptions m_options{*this};
    CPowerPointDll m_loader;
    int m_nAnimation = 0;
    CString m_sOutputFile;
    // The IDs of the tables created since OnBeginExporting, in that order and with repeats;
    // ContinuesTable searches them.
    std::vector<int> m_tableIds;
};
