#pragma once

#include "api/drawing_module.h"
#include "frame/standard_exporter.h"
#include "page_exports/picture/picture_options.h"

/// Writes each page as a picture file (BMP, JPEG, EMF, TIFF or PNG), or all pages into one multi-page TIFF.
class CExportTypePIC final : public CStandardExporter
{
public:
    explicit CExportTypePIC(int kind);
    ~CExportTypePIC() override;

    CRvExportOptions& Options() override { return m_options; }
    using CStandardExporter::Options;

    CString OnGetName() const override;
    CString OnGetDescription() const override;
    bool SupportsConfigDialog() const override;
    std::int32_t SignResult(CRvExportOptions& options, CString& fileName) override;

    /// The name of the page's file: "Export.File", its "%d" filled in, or made up from the page's number.
    CString GetPageFileName(bool isFirstPage) const;
    CString GetDefaultExtension() const;

private:
    HICON OnGetIcon() override;
    CString OnGetFileFilter() const override;
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnGetOptionString(CStringView key, CString& value) override;
    HRESULT OnOptionsDialog(HWND parent) override;
    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void ReadPictureType();
    bool IsCropping() const { return m_options.IsExactly(Key::CropFile, u"1"); }
    bool IsTIFF() const { return m_nPictureKind == PictureKind::TIFF || m_nPictureKind == PictureKind::MultiTIFF; }
    /// Has the drawing module convert the page's picture file, cropping it.
    bool ConvertPageFile(const CPropertyNode& page, const CString& file, int targetFormat) const;

    /// What is wrong in the page's picture as the engine holds it, when that is a damaged metafile.
    std::optional<CString> FindPageDamage(const CPropertyNode& page) const;

    int WritePicture(const CPropertyNode& page, IStream* stream, const CString& target);
    int WriteBitmap(IStream& stream, const CString& target);
    int ConvertPicture(const CPropertyNode& page, const CString& target, int targetFormat);
    int AppendTiffPage(const CPropertyNode& page, IStream& stream, const CString& target);
    int FinishMultiPageTiff(CString& fullName);
    /// The one file of a multi-page TIFF, and the file that the other kinds open.
    CString GetResultFileName() const;
    /// A multi-page TIFF is written into its file page by page; a TIFF page is collected for the page's file.
    HDRAWTIFF CreateTiffWriter() const;
    /// A failure that would otherwise leave the last error as it was: the end step must not deliver.
    int Fail(CStringView text);
    /// Fails with what could not be done, and the file and the system's reason where the system gave one (the
    /// error left by the write that failed, which the caller cleared before it).
    int FailToWrite(CStringView text, const CString& target, int code = ExportError::StepFailed);

    int m_nPictureKind;
    int m_nPictureType = 0;
    HDRAWTIFF m_hTiff = nullptr;
    CPICExportOptions m_options{*this, m_nPictureKind};
};
