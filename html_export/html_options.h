#pragma once

#include "frame/dialogs/picture_controls.h"

namespace Key
{
constexpr CStringView HTMLTitle = u"HTML.Title";
constexpr CStringView HTMLFormHeader = u"HTML.Form.Header";
constexpr CStringView HTMLFormFooter = u"HTML.Form.Footer";
constexpr CStringView LayouterPercentaged = u"Layouter.Percentaged";
constexpr CStringView LayouterFixedPageHeight = u"Layouter.FixedPageHeight";
constexpr CStringView TextFrames = u"Verbosity.Text.Frames";
constexpr CStringView RTFFrames = u"Verbosity.RTF.Frames";
} // namespace Key

/// The pages' pixels per inch unless "Resolution" says otherwise: the screen's.
constexpr int kHTMLScreenResolution = 96;

class CHTMLExportOptions final : public CRvExportOptions
{
public:
    explicit CHTMLExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;

    /// Every 1.x stream holds the first five values; 1.1 added the sixth.
    const CStreamVersion* FindVersion(CStringView header) const override;
};

class CHTMLDlgOptions final : public CPictureOptionsDialog
{
public:
    explicit CHTMLDlgOptions(HWND parent);

private:
    void DoDataExchange(CDataExchange& exchange) override;

    int m_bPercentaged = 0, m_bAllInOneFile = 0, m_bFixedPageHeight = 0;
};
