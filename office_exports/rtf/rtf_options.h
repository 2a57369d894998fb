#pragma once

#include "frame/dialogs/base_dialog.h"

namespace Key
{
constexpr CStringView UsePosFrame = u"UsePosFrame";
} // namespace Key

class CRTFExportOptions final : public CRvExportOptions
{
public:
    explicit CRTFExportOptions(CRvxExporter& owner);

    /// The delivery code that "Picture.Format" stands for.
    int GetPictureCode() const;

private:
    void SetOwnDefaults() override;
};

/// Offers JPEG in one of four colour depths, or PNG, which always has 32 bits.
class CRTFDlgOptions final : public CBaseDialog
{
public:
    explicit CRTFDlgOptions(HWND parent);

private:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnCommand(int id) override;

    bool IsPNGSelected();
    void OfferColorDepths(int bitsPerPixel);

    int m_nResolution = 0, m_nBitsPerPixel = 0, m_bUsePosFrame = 0;
    CString m_sPictureFormat;
};
