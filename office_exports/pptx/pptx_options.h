/*
 * Declares the option keys, the default values and the dialog for presentations; the exporter
 * reads both keys in ReadSettings.
 */
#pragma once

#include "frame/dialogs/picture_controls.h"

namespace Key
{
constexpr CStringView PPTXFontScaling = u"PPTX.FontScalingPercentage";
constexpr CStringView PPTXAnimation = u"PPTX.Animation";
} // namespace Key

class CPowerPointExportOptions final : public CRvExportOptions
{
public:
    explicit CPowerPointExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

class CPowerPointDlgOptions final : public CPictureOptionsDialog
{
public:
    explicit CPowerPointDlgOptions(HWND parent);

private:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    // A zero-based position in the dialog's list, where 0 is none.
    int m_nAnimation = 0;
};
