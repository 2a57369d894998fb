/*
 * Declares the option keys that belong to the XHTML exports, the options object that gives them
 * defaults, and the dialog page that edits four of them. Both classes are told at construction
 * whether they serve XHTML or MHTML and keep that for their lifetime.
 */
#pragma once

#include "html_export/html_options.h"

namespace Key
{
constexpr CStringView XHTMLTitle = u"XHTML.Title";
constexpr CStringView AdvancedCSS = u"XHTML.UseAdvancedCSS";
constexpr CStringView SeparateCSS = u"XHTML.UseSeparateCSS";
constexpr CStringView CustomCSS = u"XHTML.CustomCSS";
constexpr CStringView ToolbarType = u"XHTML.ToolbarType";
constexpr CStringView PageStyling = u"XHTML.UsePageStyling";
constexpr CStringView PageShadow = u"XHTML.EnablePageShadow";
constexpr CStringView ChartAlphaSupport = u"XHTML.ChartAlphaSupport";
constexpr CStringView OriginalImageURLs = u"XHTML.UseOriginalURLsForImages";
constexpr CStringView FullWidthTableLines = u"XHTML.ForceTableLineOneHundredPercentageWidth";
} // namespace Key

/// Which of the two kinds the XHTML exporter is.
enum class XHTMLKind
{
    XHTML,
    MHTML
};

class CXHTMLExportOptions final : public CRvExportOptions
{
public:
    CXHTMLExportOptions(CRvxExporter& owner, XHTMLKind kind);

private:
    void SetOwnDefaults() override;
    const CStreamVersion* FindVersion(CStringView header) const override;

    XHTMLKind m_kind;
};

class CXHTMLDlgOptions final : public CPictureOptionsDialog
{
public:
    CXHTMLDlgOptions(XHTMLKind kind, HWND parent);

private:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    bool m_bMHTML;
    // Tied to their option keys by Bind in the constructor; DoDataExchange then carries them to
    // and from the check boxes.
    int m_bAllInOneFile = 0, m_bAdvancedCSS = 0, m_bSeparateCSS = 0;
    // Index of the entry in the toolbar list; 1 matches the default that SetOwnDefaults gives the
    // option.
    int m_nToolbarType = 1;
};
