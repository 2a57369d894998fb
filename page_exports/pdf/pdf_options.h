#pragma once

#include "api/pdf_engine.h"
#include "frame/dialogs/base_dialog.h"

class CExportTypePDF;

namespace Key
{
constexpr CStringView PDFJPEGQuality = u"PDF.JPEGQuality";
constexpr CStringView PDFTitle = u"PDF.Title";
constexpr CStringView PDFAMode = u"PDF.PDFAMode";
constexpr CStringView ZUGFeRDXmlPath = u"PDF.ZUGFeRDXmlPath";
constexpr CStringView ZUGFeRDModulePath = u"PDF.ZUGFeRDModulePath";
} // namespace Key

/// The PDF exporter's options. While the exporter has a job of the PDF engine module, every option whose key begins
/// with "PDF" goes on to it as well; "PDF.JPEGQuality" is a level from 0 to 4 that stands for "Picture.JPEGQuality".
class CPDFExportOptions final : public CRvExportOptions
{
public:
    explicit CPDFExportOptions(CExportTypePDF& owner);

    void SetOption(CStringView key, CStringView value) override;
    void SetOption(CStringView key, int value) override;

private:
    void SetOwnDefaults() override;
    CString GetValueToStore(CStringView key) const override;
    void SetLoadedValue(CStringView key, CStringView value) override;

    CExportTypePDF& m_exporter;
};

class CPDF2DlgOptions final : public CBaseDialog
{
public:
    CPDF2DlgOptions(const CExportTypePDF& exporter, HWND parent);

private:
    void ReadOptions(const CRvExportOptions& options) override;
    void WriteOptions(CRvExportOptions& options) const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnCommand(int id) override;
    void OnHScroll(int id) override;

    void ApplyEncryptionRule();
    void ApplyPDFARule();

    int m_bCreateAutoLinks = 0, m_bEncryptFile = 0, m_bEnablePrinting = 0, m_bEnableChanging = 0, m_bEnableCopying = 0,
        m_bPDFA = 0, m_bPDFALocked = 0, m_nQualityStep = 0;
    CString m_sTitle, m_sSubject, m_sKeywords, m_sUserPassword, m_sOwnerPassword, m_sAuthor;
    int m_nCompression = 0, m_nFontMode = 0, m_nEncryptionLevel = 0;
    const CExportTypePDF& m_exporter;
};
