#pragma once

#include "data_exports/spreadsheet/xls_document.h"
#include "data_exports/spreadsheet/xls_options.h"
#include "frame/line_filter.h"
#include "frame/objects/rv_object.h"
#include "frame/options/verbosity.h"
#include "frame/picture_files.h"
#include "frame/standard_exporter.h"

/// Where an object inside a table cell sits.
struct CCellContext
{
    bool inCell = false;
    int verticalAlignment = 0;
    std::int64_t top = 0, bottom = 0;
};

/// Writes the report as an XLS or XLSX workbook laid out on a grid: by default all pages on one sheet, one below the
/// other, or a sheet per page; with "Export.OnlyTableData" only the tables' cells, one after the other.
class CExportTypeXLS final : public CStandardExporter, public CSheetObjectOwner
{
public:
    CExportTypeXLS();
    ~CExportTypeXLS() override;

    CRvExportOptions& Options() override { return m_options; }

    /// The wrapper of a page object, or of a cell's content; none when the object is not written.
    std::unique_ptr<CRvObject> CreateRvObject(const CPropertyNode& node, const CCellContext& cell = {});

    // For the objects and the document.
    bool IsAllPagesOneSheet() const override;
    double GetPageOffsetY() const override { return m_dPageOffsetY; }
    bool IsOnlyTableData() const override { return m_nOnlyTableData != 0; }
    int GetDataOnlyColumn() const override { return m_nDataOnlyColumn; }
    int GetDataOnlyRow() const override { return m_nDataOnlyRow; }
    void QueuePicture(PictureRecord picture) override;
    CString GetPictureFileName(int objectType, const CPropertyNode* object, bool& mustWrite, bool temporary) override;

    CXLSDocument& GetDocument() { return *m_pDocument; }
    CBook& GetBook() { return *m_pBook; }
    int GetConvertNumeric() const { return m_nConvertNumeric; }
    /// "XLS.ConvertNumeric" as the objects of the current page read it.
    const CString& GetConvertNumericText() const { return m_sConvertNumeric; }
    bool IsAutoFit() const { return m_nAutoFit != 0; }
    bool IsIgnoreLineWrap() const { return m_nIgnoreLineWrap != 0; }
    int GetFontScaling() const { return m_nFontScaling; }
    int GetJobDecimals() const { return m_nDecimals; }
    const CString& GetDecimalSeparator() const { return m_sDecimalSeparator; }
    const CString& GetThousandsSeparator() const { return m_sThousandsSeparator; }
    const std::vector<double>& GetPageBreaks() const { return m_listPageBreaks; }
    /// Which table lines a data-only export writes; it follows the lines across all tables of the export.
    CLineFilter& GetLineFilter() { return m_lineFilter; }

    void SetDataOnlyRow(int row) { m_nDataOnlyRow = row; }
    void SetDataOnlyColumn(int column) { m_nDataOnlyColumn = column; }

    /// Reports a share of the writing of a sheet; false when the sink asks to stop.
    bool ReportWritingProgress(int percent) const;

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnGetOption(int id, std::intptr_t& value) override;
    HRESULT OnOptionsDialog(HWND parent) override;
    int GetReservedProgress() const override { return IsAllPagesOneSheet() ? 30 : 0; }

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void OnRectangle(const CPropertyNode& object) override;
    void OnDrawing(const CPropertyNode& object) override { OnRectangle(object); }
    void OnLine(const CPropertyNode& object) override;
    void OnTable(const CPropertyNode& object) override
    {
        if (m_pDocument)
            CreateRvObject(object);
    }
    void OnEllipse(const CPropertyNode& object) override;
    void OnRTF(const CPropertyNode& object) override { OnEllipse(object); }
    void OnText(const CPropertyNode& object) override { OnEllipse(object); }
    void OnBarcode(const CPropertyNode& object) override { OnEllipse(object); }
    void OnRVXObject(const CPropertyNode& object) override;

    int GetDeliveryCode(int request, CStringView subtype) const;
    void ReadVerbosityOptions() { m_verbosity = CVerbositySettings(m_options); }
    void ReleaseDocument();
    int StartBook(const CString& extension, bool dialogShown, int filterIndex);
    CString MakeTitle() const;
    CString MakeSheetName() const;
    bool IsSheetNameFree(CStringView name) const;
    int SaveBook();
    int FailToSave(const CException& failure);
    void AddSheet(const CPropertyNode& page);
    void ReadHostSeparators();
    void ReadGridScaling();
    bool WriteSheet();
    std::unique_ptr<CRvObject> CreatePicture(const CPropertyNode& node, int type, const CCellContext& cell,
                                             bool byPictureRect);

    CXLSExportOptions m_options{*this};
    CVerbositySettings m_verbosity;
    std::unique_ptr<CBook> m_pBook;
    std::unique_ptr<CXLSDocument> m_pDocument;
    CSheet* m_pSheet = nullptr;
    bool m_bStarted = false;
    bool m_bAllPagesOneSheet = true;
    int m_nPictureCode = Delivery::JPEG;
    int m_nFileFormat = XLSFileFormat::ByExtension;
    int m_nOnlyTableData = 0, m_nAutoFit = 1, m_nIgnoreLineWrap = 1, m_nConvertNumeric = 0;
    int m_nFontScaling = 0, m_nPrintingZoom = 0;
    CPictureNames m_pictureNames;
    CString m_sOutputFile;
    std::vector<double> m_listPageBreaks;
    double m_dPageOffsetY = 0;
    int m_nDataOnlyRow = 0, m_nDataOnlyColumn = 0;
    CLineFilter m_lineFilter;
    CString m_sDecimalSeparator, m_sThousandsSeparator;
    CString m_sConvertNumeric;
};
