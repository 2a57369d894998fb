#pragma once

#include "frame/options/verbosity.h"
#include "frame/picture_files.h"
#include "frame/standard_exporter.h"
#include "html_export/html_document.h"
#include "html_export/html_layouter.h"
#include "html_export/html_options.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/rtf/rtf_to_html.h"

/// Writes a report as HTML 4.01 pages, each report page one table whose cells hold the page's objects: all pages
/// in one file, or a file per page.
class CExportTypeHTML final : public CStandardExporter
{
public:
    CExportTypeHTML();

    CRvExportOptions& Options() override { return m_options; }
    using CStandardExporter::Options;

    /// The wrapper for a page object or a cell's content; none when the object is not exported.
    std::unique_ptr<CHTMLRvObject> CreateRvObject(const CPropertyNode& node);

    /// The file name for an object's picture, and whether it still has to be written. Without a node the name is
    /// always new.
    CPictureName GetPictureFileName(int type, const CPropertyNode* node, bool isPNG);

    CString EscapeHtml(CStringView text) const;

    /// Report text, such as a tooltip, as an attribute's value.
    CString EscapeReportAttribute(CStringView text) const;

    /// A report text with its hyperlink markup as anchors, escaped.
    CString ConvertHyperlinks(CStringView text) const;

    /// What the RTF converter needs to know of an object of this export.
    CRTFOwner GetRTFOwner(const CHTMLRvObjectBase& object) const;

    void AddOverlapReport(CStringView text);
    static CString GetGeneratorName();

    bool HasFormHeader() const { return m_bFormHeader; }
    CHTMLLayouter* GetLayouter() const { return m_pLayouter.get(); }

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void OnRectangle(const CPropertyNode& object) override;
    void OnLine(const CPropertyNode& object) override;
    void OnDrawing(const CPropertyNode& object) override { Add(CreateRvObject(object)); }
    void OnEllipse(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnTable(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnRTF(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnText(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnBarcode(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnRVXObject(const CPropertyNode& object) override { AddIfVisible(object); }

    int GetDeliveryCode(int request, CStringView subtype) const;
    void Add(std::unique_ptr<CHTMLRvObject> object);
    void AddIfVisible(const CPropertyNode& object);
    void ReadVerbosityOptions();
    std::unique_ptr<CHTMLRvObject> Wrap(const CPropertyNode& node, int type, CStringView subtype, int delivery);
    std::unique_ptr<CHTMLRvObject> WrapPicture(const CPropertyNode& node, int type, bool isGauge = false);
    void StartDocument(const CString& fileName);
    void ForgetUnwrittenPictures();
    void ShowOverlapReport();

    CHTMLExportOptions m_options{*this};
    CVerbositySettings m_verbosity;
    bool m_bOverlapSeen = false;
    CString m_sOverlapReport;
    std::unique_ptr<CHTMLDocument> m_pDocument;
    std::unique_ptr<CHTMLLayouter> m_pLayouter;
    int m_nPictureCode = Delivery::JPEG;
    bool m_bAllInOneFile = true;
    bool m_bFormHeader = false;
    CPictureNames m_pictureNames;
    CHtmlEntityTable m_entities;
};
