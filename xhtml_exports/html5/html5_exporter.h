#pragma once

#include "xhtml_exports/html5/html5_document.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

/// Writes the report as the XHTML exporter does, all pages in one file, and every page once more into a page file
/// of its own for an interactive viewer: the page files carry the report's project key, and its tables and texts
/// the viewer's drilldown, region, sort and jump links.
class CExportTypeHTML5 final : public CExportTypeXHTML
{
public:
    CExportTypeHTML5();
    ~CExportTypeHTML5() override;

    std::unique_ptr<CXHTMLRvObject> CreateRvObject(const CPropertyNode& node) override;

    // Every fragment and rule goes into the main document and into the page file.
    void AddHtml(CStringView fragment) override;
    void AddCssRule(CStringView selector, CStringView block, bool screen) override;
    std::optional<CString> AddCssClass(CStringView selector, CStringView block, bool screen) override;

    CString WritePicture(CStringView wrapperFormat, CStringView id, CStringView source, CStringView alternative,
                         double widthMM, double heightMM, bool pixels, const CPropertyNode& picture) override;

    static bool IsUrl(CStringView text);

    /// The page files of a report type begin with its letter: "r" for types 1 to 3, "c" for 4, "x" for 5.
    static CStringView GetPageFilePrefix(int reportType);

private:
    HRESULT OnSetOption(int id, std::intptr_t value) override;

    int OnBeginExporting() override;
    bool WritesEveryPageIntoOneDocument() const override { return true; }
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;

    std::unique_ptr<CXHTMLRvObject> Wrap(const CPropertyNode& node, int type, CStringView subtype,
                                         int delivery) override;

    CString MakePageFileName();
    int WritePageDocument();

    int NextCFileNumber() { return ++m_nCFiles; }
    int NextXFileNumber() { return ++m_nXFiles; }
    int NextRFileNumber() { return ++m_nRFiles; }

    std::unique_ptr<CHTML5Document> m_pPageDocument; ///< from the begin of a page to its end
    int m_nReportType = 0;
    CString m_sPicturePrefix;
    int m_nCFiles = 0, m_nXFiles = 0, m_nRFiles = 0; ///< over the exporter's whole life
};
