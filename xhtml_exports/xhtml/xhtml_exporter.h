#pragma once

#include "frame/options/verbosity.h"
#include "frame/standard_exporter.h"
#include "xhtml_exports/xhtml/xhtml_document.h"
#include "xhtml_exports/xhtml/xhtml_options.h"

/// Writes a report as XHTML in which every object is an absolutely positioned box, its looks in CSS rules that the
/// file's objects share. The MHTML kind packs the same document and its pictures into one file.
class CExportTypeXHTML : public CStandardExporter
{
public:
    explicit CExportTypeXHTML(XHTMLKind kind);
    ~CExportTypeXHTML() override;

    CRvExportOptions& Options() override { return m_options; }
    using CStandardExporter::Options;

    // For the document and the object wrappers.
    bool IsMHTML() const { return m_kind == XHTMLKind::MHTML; }
    bool IsAllInOneFile() const { return m_bAllInOneFile; }
    int GetToolbarType() const { return m_nToolbarType; }
    bool UsesSeparateCSS() const { return m_bSeparateCSS; }
    const CString& GetCustomCSS() const { return m_sCustomCSS; }
    CString GetGeneratorText() const;
    CString GetOptionText(CStringView key) const { return m_options.GetOption(key); }
    IRvXHost* GetHost() const { return m_pHost.Get(); }
    using CStandardExporter::GetTargetPath;

    /// The export's running z-index: the first caller gets 0.
    int NextZIndex() { return ++m_nZIndex; }

    /// Report text as XHTML content: code characters become breaks and blanks, others below 32 go.
    CString EscapeHtml(CStringView text) const;

    /// Text for an attribute's value between double quotes.
    static CString EscapeAttribute(CStringView text);

    virtual void AddHtml(CStringView fragment);
    virtual void AddCssRule(CStringView selector, CStringView block, bool screen);
    virtual std::optional<CString> AddCssClass(CStringView selector, CStringView block, bool screen);

protected:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnSetOption(int id, std::intptr_t value) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    CXHTMLDocument* GetDocument() const { return m_pDocument.get(); }

private:
    int GetDeliveryCode(int request, CStringView subtype) const;
    void ReadExportSettings();
    CString GetDocumentTitle() const;
    int FinishExport();
    void PackIntoMHTML(const CString& document);

    XHTMLKind m_kind;
    CXHTMLExportOptions m_options;
    CVerbositySettings m_verbosity;
    int m_nDrawingPictureCode = Delivery::JPEG;
    int m_nZIndex = -1;

    bool m_bAllInOneFile = true, m_bAdvancedCSS = true, m_bSeparateCSS = false;
    int m_nToolbarType = 1;
    bool m_bChartAlphaSupport = true, m_bImageSourceURLs = false, m_bForceFullWidthTableLines = false;
    CString m_sCustomCSS;
    CString m_sPicturePath;

    std::vector<CTemporaryFile> m_listTempFiles; ///< the MHTML kind's document, until it is packed
    std::unique_ptr<CXHTMLDocument> m_pDocument;
};
