/*
 * Names the option keys of the spreadsheet export and declares the options class that gives them
 * defaults and the dialog that edits some of them. Both meet only through these keys, so a key's
 * text must stay the same wherever options are read or written.
 */
#pragma once

#include "frame/dialogs/picture_controls.h"

namespace Key
{
constexpr CStringView XLSTitle = u"XLS.Title";
constexpr CStringView XLSWorksheetName = u"XLS.WorksheetName";
constexpr CStringView XLSFontScaling = u"XLS.FontScalingPercentage";
constexpr CStringView XLSPrintingZoom = u"XLS.PrintingZoom";
constexpr CStringView XLSIgnoreGroupLines = u"XLS.IgnoreGroupLines";
constexpr CStringView XLSAllPagesOneSheet = u"XLS.AllPagesOneSheet";
constexpr CStringView XLSIgnoreHeaderFooterLines = u"XLS.IgnoreHeaderFooterLines";
constexpr CStringView XLSIgnoreLinewrap = u"XLS.IgnoreLinewrapForDataOnlyExport";
constexpr CStringView XLSFileFormat = u"XLS.FileFormat";
constexpr CStringView XLSConvertNumeric = u"XLS.ConvertNumeric";
constexpr CStringView XLSGridWidth = u"XLS.GridScalingPercentageWidth";
constexpr CStringView XLSGridHeight = u"XLS.GridScalingPercentageHeight";
constexpr CStringView XLSSuppressPageBreaks = u"XLS.SuppressPageBreaks";
constexpr CStringView XLSAutoFit = u"XLS.AutoFit";
} // namespace Key

/// "XLS.FileFormat".
namespace XLSFileFormat
{
// The dialog exchanges this value directly as the index in its file format list, so the numbers
// must follow the order of the list's texts, starting at 0.
constexpr int ByExtension = 0;
constexpr int XLSX = 1;
constexpr int XLS = 2;
} // namespace XLSFileFormat

class CXLSExportOptions final : public CRvExportOptions
{
public:
    explicit CXLSExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

class CXLSDlgOptions final : public CPictureOptionsDialog
{
public:
    explicit CXLSDlgOptions(HWND parent);

private:
    void ReadOptions(const CRvExportOptions& options) override;
    void WriteOptions(CRvExportOptions& options) const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnCommand(int id) override;
    void UpdateControls();

    // The three flags start with the same values as the export defaults. m_nHeaderFooterLines is
    // an item index that HeaderFooterList translates, so it must not be stored as the option's
    // value.
    int m_bOnlyTableData = 0, m_nHeaderFooterLines = 0, m_bIgnoreGroupLines = 1, m_bAllPagesOneSheet = 1;
    int m_nFileFormat = 0;
};
