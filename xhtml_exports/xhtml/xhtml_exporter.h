#pragma once

#include "frame/options/verbosity.h"
#include "frame/standard_exporter.h"
#include "html_export/rtf/rtf_to_html.h"
#include "xhtml_exports/xhtml/xhtml_document.h"
#include "xhtml_exports/xhtml/xhtml_options.h"

#include <set>

class CXHTMLRvObject;

/// How the line in hand runs: only horizontal and vertical lines are drawn as boxes.
enum class LineDirection
{
    Horizontal,
    Vertical,
    Oblique
};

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

    /// True for the first document of this export that writes to the style sheet: it starts the sheet afresh, so
    /// that nothing of an earlier export stays in it; the others add to it.
    bool BeginsStyleSheet(const CString& path) { return m_setStyleSheets.insert(path).second; }

    /// The toolbar's folder, which the host is about to fill, was not there before this export: a failed export takes
    /// it away again.
    void NoteNewToolbarFolder(const CString& folder) { m_sNewToolbarFolder = folder; }

    /// Report text as XHTML content: code characters become breaks and blanks, others below 32 go.
    CString EscapeHtml(CStringView text) const;

    /// Text for an attribute's value between double quotes.
    static CString EscapeAttribute(CStringView text);

    /// Report text, such as a tooltip or an object's name, as an attribute's value.
    CString EscapeReportAttribute(CStringView text) const;

    LineDirection GetLineDirection() const { return m_lineDirection; }
    bool UsesOriginalImageURLs() const { return m_bImageSourceURLs; }
    bool ForcesFullWidthTableLines() const { return m_bForceFullWidthTableLines; }

    /// What the RTF converter needs of an object of this export, `widthPixels` wide.
    CRTFOwner GetRTFOwner(std::int64_t widthPixels) const;

    /// The link template of an object's "Link/URL": markup with one "%s" for the object's, or empty for no link.
    CString ConvertObjectHyperlinks(CStringView url) const;

    /// Report text with its marked links as XHTML.
    CString ConvertHyperlinks(CStringView text) const;

    /// Marked links in text as anchors; with `escaping` the text around them is report text, else markup.
    CString ConvertHyperlinkMarkup(CStringView text, bool escaping) const;

    /// The wrapper of a page object or a cell's content; none when it is not written.
    virtual std::unique_ptr<CXHTMLRvObject> CreateRvObject(const CPropertyNode& node);

    // Where the wrappers' markup and rules go.
    virtual void AddHtml(CStringView fragment);
    virtual void AddCssRule(CStringView selector, CStringView block, bool screen);
    virtual std::optional<CString> AddCssClass(CStringView selector, CStringView block, bool screen);

    /// A picture element; `wrapperFormat` has one "%s" for the picture, such as a link. `pixels` sizes the picture
    /// from its own rectangle.
    virtual CString WritePicture(CStringView wrapperFormat, CStringView id, CStringView source, CStringView alternative,
                                 double widthMM, double heightMM, bool pixels, const CPropertyNode& picture);

    static CString GetBackgroundPosition(int alignmentMode);

    int HandleObjPic(const CPropertyNode& properties, CString& fileName, const CObjectPictureRequest& request) override;

protected:
    /// For an exporter that writes the XHTML kind under particulars of its own.
    CExportTypeXHTML(XHTMLKind kind, const CExporterProfile& profile);

    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnSetOption(int id, std::intptr_t value) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    CXHTMLDocument* GetDocument() const { return m_pDocument.get(); }

    /// CreateRvObject with its trace lines; `entryLine` names the caller.
    std::unique_ptr<CXHTMLRvObject> CreateTraced(CStringView entryLine, const CPropertyNode& node);

    /// Whether every page goes into the one main document, whatever "Export.AllInOneFile" says (also after the
    /// destination dialog's options changed it).
    virtual bool WritesEveryPageIntoOneDocument() const { return IsMHTML(); }

    /// The wrapper for an object of that type, delivered so.
    virtual std::unique_ptr<CXHTMLRvObject> Wrap(const CPropertyNode& node, int type, CStringView subtype,
                                                 int delivery);

    void OnRectangle(const CPropertyNode& object) override;
    void OnLine(const CPropertyNode& object) override;
    void OnEllipse(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnTable(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnDrawing(const CPropertyNode& object) override { AddObject(object); }
    void OnRTF(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnText(const CPropertyNode& object) override;
    void OnBarcode(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnRVXObject(const CPropertyNode& object) override { AddIfVisible(object); }

private:
    int GetDeliveryCode(int request, CStringView subtype) const;
    void ReadExportSettings();
    CString GetDocumentTitle() const;
    int FinishExport();
    void PackIntoMHTML(const CString& document);

    void AddIfVisible(const CPropertyNode& object);
    void AddObject(const CPropertyNode& object);
    std::unique_ptr<CXHTMLRvObject> WrapPicture(const CPropertyNode& node, int pictureCode, bool pictureRect = false);

    XHTMLKind m_kind;
    CXHTMLExportOptions m_options;
    CVerbositySettings m_verbosity;
    int m_nDrawingPictureCode = Delivery::JPEG;
    LineDirection m_lineDirection = LineDirection::Oblique;
    int m_nZIndex = -1;

    bool m_bAllInOneFile = true, m_bAdvancedCSS = true, m_bSeparateCSS = false;
    int m_nToolbarType = 1;
    bool m_bChartAlphaSupport = true, m_bImageSourceURLs = false, m_bForceFullWidthTableLines = false;
    CString m_sCustomCSS;
    CString m_sPicturePath;

    std::vector<CTemporaryFile> m_listTempFiles; ///< the MHTML kind's document, until it is packed
    std::set<CString> m_setStyleSheets;          ///< the style sheets that this export has begun
    CString m_sNewToolbarFolder;
    std::unique_ptr<CXHTMLDocument> m_pDocument;
};
