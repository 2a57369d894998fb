#pragma once

#include "data_exports/xml/xml_objects.h"

/// The objects of one page, in the order of their arrival.
class CXMLLayouter
{
public:
    /// No object is ignored.
    void AddObject(std::unique_ptr<CXMLRvObject> object);
    void WriteObjects(CXMLMarkup& out) const;

private:
    std::vector<std::unique_ptr<CXMLRvObject>> m_objects;
};

/// One XML file. WriteHeader creates it and WriteFooter finishes it; outside that span nothing is written.
class CXMLDocument
{
public:
    CXMLDocument(CExportTypeXML& exporter, CString fileName, CString title);

    void WriteHeader();
    void WritePage(const CXMLLayouter& page);
    void WriteFooter();

private:
    CExportTypeXML& m_exporter;
    CString m_sFileName, m_sTitle;
    std::optional<CXMLMarkup> m_markup;
};
