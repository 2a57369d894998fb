#pragma once

#include "frame/dialogs/picture_controls.h"

namespace Key
{
constexpr CStringView DOCXFontScaling = u"DOCX.FontScalingPercentage";
constexpr CStringView DOCXAllPagesOneFile = u"DOCX.AllPagesOneFile";
constexpr CStringView DOCXCellScalingHeight = u"DOCX.CellScalingPercentageHeight";
constexpr CStringView DOCXCellScalingWidth = u"DOCX.CellScalingPercentageWidth";
constexpr CStringView DOCXFloatingTableMode = u"DOCX.FloatingTableMode";
constexpr CStringView DOCXIgnoreCellPadding = u"DOCX.IgnoreCellPadding";
constexpr CStringView DOCXForceAutoLineSpacing = u"DOCX.ForceAutoModeForLineSpacing";
} // namespace Key

class COpenXmlExportOptions final : public CRvExportOptions
{
public:
    explicit COpenXmlExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

class COpenXmlDlgOptions final : public CPictureOptionsDialog
{
public:
    explicit COpenXmlDlgOptions(HWND parent);

private:
    void DoDataExchange(CDataExchange& exchange) override;

    int m_bFloatingTables = 1;
};
