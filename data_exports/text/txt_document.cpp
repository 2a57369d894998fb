/*
 * Gathers the text of a page's wrappers in one buffer and sends it, encoded by the exporter, to an
 * archive that is open only between WriteHeader and Close.
 */
#include "data_exports/text/txt_document.h"

#include "data_exports/text/txt_exporter.h"

void CTXTLayouter::Write(CString& out) const
{
    for (bool isFirst = true; const auto& object : m_objects)
    {
        // A table already ends in CR LF, so this one leaves the empty line after it.
        if (!std::exchange(isFirst, false))
            out += u"\r\n";
        object->Write(out);
    }
}

CTXTDocument::CTXTDocument(CExportTypeTXT& exporter, CString fileName)
    : m_exporter(exporter), m_sFileName(std::move(fileName))
{
}

void CTXTDocument::WriteHeader()
{
    m_archive.emplace(m_sFileName, CFile::Mode::Replace);
    m_exporter.AddResultFile(m_sFileName);
    if (!m_exporter.Options().IsExactly(Key::TXTWriteBOM, u"1"))
        return;
    // Only these two character sets get a mark; any other file begins with its text.
    const CString charset = m_exporter.Options().GetOption(Key::TXTCharset);
    if (charset == u"UNICODE")
        m_archive->Write("\xFF\xFE");
    else if (charset == u"UTF8")
        m_archive->Write("\xEF\xBB\xBF");
}

void CTXTDocument::WritePage(const CTXTLayouter& page)
{
    if (!m_archive)
        return;
    m_sPageText.clear();
    page.Write(m_sPageText);
    m_exporter.WriteString(*m_archive, m_sPageText);
}

void CTXTDocument::Close()
{
    if (!m_archive)
        return;
    m_archive->Close();
    m_archive.reset();
}
