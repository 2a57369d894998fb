/*
 * Writes the exporter's pages as one HTML file. m_pArchive holds a value only while the file is
 * open: WriteHeader fills it, WritePage and WritePageSeparator do nothing without it, and
 * WriteFooter closes and empties it. The table itself comes from the exporter's current layouter,
 * which must have laid the page out before WritePage is called.
 */
#include "html_export/html_document.h"

#include "html_export/html_exporter.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/markup/text_codes.h"

// Creates no file yet; that waits for WriteHeader, so a document dropped before it leaves nothing
// on disk.
CHTMLDocument::CHTMLDocument(CExportTypeHTML& exporter, CString fileName, CString title)
    : m_exporter(exporter), m_sCharset(CExportTypeHTML::GetCharset()), m_sTitle(std::move(title)),
      m_sFileName(std::move(fileName))
{
}

void CHTMLDocument::WriteHeader()
{
    CArchive& out = m_pArchive.emplace(m_sFileName, CFile::Mode::Replace);
    // Comes after the archive is made, so a file whose creation throws is not listed as a result.
    m_exporter.AddResultFile(m_sFileName);
    WriteUTF8(out, u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n");
    WriteUTF8(out, u"<html>\r\n");
    WriteHead();
    WriteUTF8(
        out,
        u"\r\n<body bgcolor=\"#FFFFFF\" marginheight=\"0\" marginwidth=\"0\" topmargin=\"0\" leftmargin=\"0\">\r\n");
    // The form's header and footer are markup by purpose and go in as they stand.
    if (m_exporter.HasFormHeader())
        WriteUTF8(out, m_exporter.Options().GetOption(Key::HTMLFormHeader));
}

void CHTMLDocument::WriteHead()
{
    CArchive& out = *m_pArchive;
    WriteUTF8(out, u"<head>\r\n");
    // The title is report data, never markup.
    WriteUTF8(out, Format(u"<title>%s</title>\r\n", EscapeTitle(m_sTitle, GetTextCodes(m_exporter))));
    WriteUTF8(out, Format(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\">\r\n", m_sCharset));
    WriteUTF8(out, Format(u"<meta name=\"GENERATOR\" content=\"%s\">\r\n",
                          EscapeAttribute(CExportTypeHTML::GetGeneratorName())));
    WriteUTF8(
        out, u"\r\n<style type=\"text/css\">\r\n  td.tdx { padding-left:2px; padding-right:2px; }\r\n</style>\r\n\r\n");
    WriteUTF8(out, u"</head>\r\n");
}

void CHTMLDocument::WritePage()
{
    if (m_pArchive && m_exporter.GetLayouter())
        m_exporter.GetLayouter()->Write(*m_pArchive);
}

void CHTMLDocument::WritePageSeparator()
{
    if (m_pArchive && m_exporter.GetLayouter())
        WriteUTF8(*m_pArchive, u"\r\n<hr>\r\n");
}

void CHTMLDocument::WriteFooter()
{
    if (!m_pArchive)
        return;
    if (m_exporter.HasFormHeader())
        WriteUTF8(*m_pArchive, m_exporter.Options().GetOption(Key::HTMLFormFooter));
    WriteUTF8(*m_pArchive, u"</body>\r\n");
    WriteUTF8(*m_pArchive, u"\r\n</html>\r\n");
    // A failed Close empties m_pArchive as well, so a second WriteFooter returns at once instead
    // of writing to the same archive again.
    try
    {
        m_pArchive->Close();
    }
    catch (...)
    {
        m_pArchive.reset();
        throw;
    }
    m_pArchive.reset();
}
