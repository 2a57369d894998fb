/*
 * Declares the option keys and picture kinds, the picture exporter's option set, and its dialogs:
 * one for BMP, JPEG and PNG, one for TIFF, one for EMF. The kind passed to a constructor selects
 * the defaults, the depths on offer and the controls that are shown.
 */
#pragma once

#include "api/drawing_module.h"
#include "frame/dialogs/picture_controls.h"

class CExportTypePIC;

namespace Key
{
constexpr CStringView PictureType = u"Picture.Type";
constexpr CStringView CropFile = u"Picture.CropFile";
constexpr CStringView CropFrameWidth = u"Picture.CropFrameWidth";
constexpr CStringView TIFFCompressionType = u"TIFF.CompressionType";
constexpr CStringView TIFFCompressionQuality = u"TIFF.CompressionQuality";
} // namespace Key

/// The kinds of the picture exporter, which are also the values of "Picture.Type".
namespace PictureKind
{
// SetOwnDefaults writes these numbers into the option, so renumbering them changes what its
// readers get.
constexpr int BMP = 1;
constexpr int JPEG = 2;
constexpr int EMF = 3;
constexpr int TIFF = 4;
constexpr int MultiTIFF = 5;
constexpr int PNG = 6;
} // namespace PictureKind

class CPICExportOptions final : public CRvExportOptions
{
public:
    // The kind is copied during construction. The exporter must therefore declare its
    // m_nPictureKind before its options, as members are initialised in the order of their
    // declaration.
    CPICExportOptions(CExportTypePIC& owner, int kind);

private:
    void SetOwnDefaults() override;

    int m_nKind;
};

/// BMP, JPEG and PNG.
class CPICDlgOptions final : public CBaseDialog
{
public:
    CPICDlgOptions(int kind, HWND parent);

private:
    void ReadOptions(const CRvExportOptions& options) override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnHScroll(int id) override;
    std::span<const int> GetDepths() const;

    int m_nKind;
    int m_nJPEGQuality = 0, m_nResolution = 0, m_nBitsPerPixel = 0, m_bCrop = 0;
    CQualitySlider m_slider;
};

class CPICTiffDlgOptions final : public CBaseDialog
{
public:
    CPICTiffDlgOptions(int kind, const CExportTypePIC* exporter, HWND parent);

private:
    void ReadOptions(const CRvExportOptions& options) override;
    void WriteOptions(CRvExportOptions& options) const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnHScroll(int id) override;
    void OnCommand(int id) override;
    void EnableQuality(bool on);
    void OnCompressionChanged();
    std::span<const int> GetCompressions() const;

    int m_nKind;
    // Decides both which texts the compression list shows and which code table belongs to them.
    bool m_bJPEGAllowed = true;
    // The initial compression stays in force when the stored name is not recognised.
    int m_nCompressionQuality = 100, m_nResolution = 0, m_nBitsPerPixel = 0, m_nCompression = 1, m_bCrop = 0;
    CQualitySlider m_slider;
};

class CPICEmfDlgOptions final : public CBaseDialog
{
public:
    explicit CPICEmfDlgOptions(HWND parent);

private:
    void DoDataExchange(CDataExchange& exchange) override;

    int m_bCrop = 0;
};
