/*
 * Declares the option keys of the mobile export, the option store that gives them defaults and a
 * stream layout, and the dialog that edits some of them. Exporter and page writer read the values
 * by these keys.
 */
#pragma once

#include "frame/dialogs/picture_controls.h"

namespace Key
{
constexpr CStringView JQMTitle = u"JQM.Title";
constexpr CStringView JQMCDN = u"JQM.CDN";
constexpr CStringView JQMListDataFilter = u"JQM.ListDataFilter";
// While on, lines other than body lines are written as list dividers.
constexpr CStringView JQMUseDividerLines = u"JQM.UseDividerLines";
constexpr CStringView JQMBaseTheme = u"JQM.BaseTheme";
constexpr CStringView JQMHeaderTheme = u"JQM.HeaderTheme";
constexpr CStringView JQMDividerTheme = u"JQM.DividerTheme";
constexpr CStringView JQMBreakLines = u"JQM.BreakLines";
// Only the exact value 0 adds the compact picture and item rules to a page.
constexpr CStringView JQMColumnMode = u"JQM.ColumnMode";
constexpr CStringView JQMSetEdgeHeaderTag = u"JQM.SetEdgeHeaderTag";
} // namespace Key

class CJQMExportOptions final : public CRvExportOptions
{
public:
    explicit CJQMExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
    const CStreamVersion* FindVersion(CStringView header) const override;
};

class CJQMDlgOptions final : public CBaseDialog
{
public:
    explicit CJQMDlgOptions(HWND parent);

private:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    CString m_sBaseTheme, m_sHeaderTheme, m_sDividerTheme;
    int m_bListDataFilter = 0, m_nResolution = 0, m_nBitsPerPixel = 0;
};
