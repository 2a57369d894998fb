// The resolution list, the colour-depth list and the quality slider, which most options dialogs have.
#pragma once

#include "frame/dialogs/base_dialog.h"

namespace PictureControl
{
constexpr int ColorDepthList = 103;
constexpr int QualitySlider = 104;
constexpr int ResolutionList = 105;
constexpr int QualityLabel = 107;
} // namespace PictureControl

/// The resolutions of the resource module, up to the highest.
void FillResolutionList(CControl& list, int highest = 600);

/// A resolution that the list lacks selects its first entry.
void ExchangeResolution(const CDataExchange& exchange, int listId, int& resolution);

/// `depths` are the bits per pixel on offer, out of 1, 4, 8, 24 and 32.
void FillColorDepthList(CControl& list, std::span<const int> depths);

/// A depth that is not on offer, and no selection, count as 24 bits.
void ExchangeColorDepth(const CDataExchange& exchange, int listId, std::span<const int> depths, int& bitsPerPixel);

/// A slider for a percentage, with the label that shows it.
struct CQualitySlider
{
    int sliderId = PictureControl::QualitySlider;
    int labelId = PictureControl::QualityLabel;
    int percentPerStep = 5;

    void Init(CDialog& dialog) const;
    void Exchange(const CDataExchange& exchange, int& percent) const;

    /// Makes the label follow the slider.
    void ShowPosition(CDialog& dialog) const;
};

/// An options dialog with the usual three picture controls, bound to their options: black and white or full colour.
class CPictureOptionsDialog : public CBaseDialog
{
protected:
    /// The named control group, if there is one, is switched off when the engine cannot deliver JPEG.
    CPictureOptionsDialog(int templateId, LPCWSTR jpegGroup, HWND parent);

    void ReadOptions(const CRvExportOptions& options) override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnHScroll(int id) override;

private:
    LPCWSTR m_pJPEGGroup;
    bool m_bJPEGAllowed = true;
    CQualitySlider m_qualitySlider;
    int m_nResolution = 0, m_nBitsPerPixel = 0, m_nJPEGQuality = 0;
};
