#include "xhtml_exports/html5/html5_text.h"

#include "platform/format.h"

CString CHTML5RvTextParagraph::WriteSourceLink(CStringView text, CStringView className, int source) const
{
    // The anchors of a report are on the pages of its "r" files, whatever kind of report the viewer shows.
    const int page = m_nTocPage != -1 ? m_nTocPage : m_nIdxPage;
    return Format(u"<p class=\"%s\"><a href=\"\" onclick=\"rvJumpTo('%s', '#%d'); return false;\">%s</a></p>",
                  className, Format(u"%s%d", u"r", page), source, text);
}

std::unique_ptr<CXHTMLRvTextParagraph> CHTML5RvText::CreateParagraph(const CPropertyNode& node)
{
    return std::make_unique<CHTML5RvTextParagraph>(*this, m_exporter, node);
}
