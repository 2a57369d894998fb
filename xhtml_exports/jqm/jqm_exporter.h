#pragma once

#include "frame/standard_exporter.h"
#include "html_export/rtf/rtf_to_html.h"
#include "xhtml_exports/jqm/jqm_options.h"
#include "xhtml_exports/jqm/jqm_pages.h"

#include <deque>

/// Turns the report's tables into list pages for mobile browsers: a line becomes an item, a cell a paragraph or a
/// picture, and a nested table a page of its own that the item above it links to.
class CExportTypeJQM final : public CStandardExporter
{
public:
    CExportTypeJQM();

    CRvExportOptions& Options() override { return m_options; }
    using CStandardExporter::Options;

    /// Cell text as page text: the code characters become a break and a blank, others below 32 go.
    CString EscapeHtml(CStringView text) const;

    /// The pages' title, on one line.
    CString EscapeTitle(CStringView text) const;

private:
    int OnGetCapability(int kind) const override;
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnGetOption(int id, std::intptr_t& value) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnEndExporting() override;
    void OnTable(const CPropertyNode& object) override;

    int GetDeliveryCode(int request, CStringView subtype) const;
    void OnTableLine(const CPropertyNode& line);
    bool SelectList(const CString& tableId, int lineType);
    CString NextNestedPageName();
    void OnLineCell(const CPropertyNode& cell, CJQMListItem& item);
    std::optional<CJQMCellItem> ReadCell(const CPropertyNode& cell);
    int WritePages();

    CJQMExportOptions m_options{*this};
    CString m_sTableId;
    CString m_sOutputFolder;
    std::deque<CJQMList> m_lists; ///< in the order of their pages; the first is the main page
    CJQMList* m_pList = nullptr;  ///< the one that takes the next line
    int m_nPassedPageNumbers = 0; ///< nested page numbers left out because the main page has that name
    int m_nPictureCode = Delivery::PNG;
    int m_nRTFDelivery = Delivery::AsText;
    std::unique_ptr<CRTFToHTMLConverter> m_pRTFConverter;
};
