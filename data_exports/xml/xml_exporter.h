/*
 * Exports report pages as XML by overriding the callbacks of CStandardExporter. These cover the
 * verbosity questions, the begin and end of the job and of its pages, and a handler per object
 * kind that puts a wrapper into m_layouter. The wrappers come back through the public part, asking
 * for the picture mode, the table data setting and the wrappers of cell contents.
 */
#pragma once

#include "data_exports/xml/xml_document.h"
#include "data_exports/xml/xml_options.h"
#include "frame/options/verbosity.h"
#include "frame/picture_files.h"
#include "frame/standard_exporter.h"

/// Writes the descriptions of the report objects as XML: into one file, or into a file per page.
class CExportTypeXML final : public CStandardExporter
{
public:
    CExportTypeXML();

    CRvExportOptions& Options() override { return m_options; }

    /// The wrapper for a page object or a cell's content; none when the object is not written.
    std::unique_ptr<CXMLRvObject> CreateRvObject(const CPropertyNode& node);

    bool IsOnlyTableData() const { return m_bOnlyTableData; }
    XMLPictureMode GetPictureMode() const { return m_pictureMode; }
    static CString GetGeneratorText();

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void OnRectangle(const CPropertyNode& object) override;
    // Unlike its neighbours, this handler has no area test; a drawing without a picture gives
    // null, which AddObject passes over.
    void OnDrawing(const CPropertyNode& object) override { m_layouter.AddObject(CreateRvObject(object)); }
    void OnLine(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnEllipse(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnTable(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnRTF(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnText(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnBarcode(const CPropertyNode& object) override { AddIfVisible(object); }
    void OnRVXObject(const CPropertyNode& object) override { AddIfVisible(object); }

    int GetDeliveryCode(int request, CStringView subtype) const;
    void AddIfVisible(const CPropertyNode& object);
    void StartDocument(const CString& fileName);
    std::unique_ptr<CXMLRvObject> Wrap(const CPropertyNode& node, int type, CStringView subtype, int delivery);
    std::unique_ptr<CXMLRvObject> WrapText(const CPropertyNode& node, int type, int delivery);
    template <class Wrapper>
    std::unique_ptr<CXMLRvObject> WrapPicture(const CPropertyNode& node, int type);
    CXMLPicture FetchPicture(const CPropertyNode& node, int type);

    CXMLExportOptions m_options{*this};
    CVerbositySettings m_verbosity;
    // JPEG or bitmap, fixed for a job in OnBeginExporting; WrapText compares deliveries against
    // it, so it must not change while a job runs.
    int m_nPictureCode = Delivery::JPEG;
    XMLPictureMode m_pictureMode = XMLPictureMode::Files;
    bool m_bAllInOneFile = true;
    bool m_bOnlyTableData = false;
    CPictureNames m_pictureNames;
    // Empty between pages when each page has its own file.
    std::unique_ptr<CXMLDocument> m_pDocument;
    // Filled by the object handlers and emptied at the end of each page.
    CXMLLayouter m_layouter;
};
