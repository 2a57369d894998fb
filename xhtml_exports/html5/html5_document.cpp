/*
 * Writes the base document's header, then a hidden input with the project key, escaped because it
 * stands in a quoted attribute.
 */
#include "xhtml_exports/html5/html5_document.h"

#include "xhtml_exports/xhtml/xhtml_exporter.h"

namespace
{
constexpr CStringView kProjectKey = u"RV.ProjectKey";
} // namespace

int CHTML5Document::WriteHeader(bool head)
{
    const int result = CXHTMLDocument::WriteHeader(head);
    Write(Concat({u"<input type=\"hidden\" id=\"RVProjectKey\" value=\"",
                  CExportTypeXHTML::EscapeAttribute(m_exporter.GetOptionText(kProjectKey)), u"\" />"}));
    return result;
}
