/*
 * Buffers a page's objects and writes them, one Page element per page, into a Report element whose
 * file is open just as long as the optional markup has a value.
 */
#include "data_exports/xml/xml_document.h"

#include "data_exports/xml/xml_exporter.h"

void CXMLLayouter::AddObject(std::unique_ptr<CXMLRvObject> object)
{
    if (object)
        m_objects.push_back(std::move(object));
}

void CXMLLayouter::WriteObjects(CXMLMarkup& out) const
{
    for (const auto& object : m_objects)
    {
        object->Write(out);
        out.RawLine({});
    }
}

CXMLDocument::CXMLDocument(CExportTypeXML& exporter, CString fileName, CString title)
    : m_exporter(exporter), m_sFileName(std::move(fileName)), m_sTitle(std::move(title))
{
}

void CXMLDocument::WriteHeader()
{
    // Creating the markup opens the file, so an earlier file at that path is replaced here and not
    // when the document is constructed.
    CXMLMarkup& out = m_markup.emplace(m_sFileName, m_exporter.GetLineBreakCode(), m_exporter.GetTabCode());
    m_exporter.AddResultFile(m_sFileName);
    out.RawLine(Format(u"<?xml version=\"1.0\" encoding=\"%s\" ?>", CExportTypeXML::GetCharset()));
    out.StartLine(u"Report");
    out.ValueLine(u"Generator", CExportTypeXML::GetGeneratorText());
    out.ValueLine(u"Title", m_sTitle);
}

void CXMLDocument::WritePage(const CXMLLayouter& page)
{
    if (!m_markup)
        return;
    m_markup->StartLine(u"Page", {{u"Number", Format(u"%d", m_exporter.GetPageCounter())}});
    page.WriteObjects(*m_markup);
    m_markup->EndLine(u"Page");
    // Hands over the page even when the batch size is not reached.
    m_markup->Flush();
}

void CXMLDocument::WriteFooter()
{
    if (!m_markup)
        return;
    m_markup->EndLine(u"Report");
    m_markup->Close();
    m_markup.reset();
}
