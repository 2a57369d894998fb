/*
 * Turns link entries into anchors whose onclick calls rvTriggerPrint or rvDrillDown. The base
 * constructor reads the ID, the type and the value list first, since the derived constructors take
 * their own fields from that list. IDs are escaped by where they end up: as script strings inside
 * onclick, as plain attribute text inside data-id.
 */
#include "xhtml_exports/html5/html5_links.h"

#include "html_export/markup/html_escaping.h"
#include "platform/format.h"
#include "xhtml_exports/xhtml/xhtml_object.h"

namespace
{
/// Text inside a single-quoted script string that stands in a double-quoted attribute: everything that could end
/// the string or the attribute, or be read as markup, is written as a script escape.
CString ScriptString(CStringView text)
{
    CString out;
    out.reserve(text.size());
    for (const char16_t unit : text)
    {
        const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                           (unit >= u'0' && unit <= u'9') ||
                           CStringView(u" _-.:,;/#@!?+=*()[]{}|~^$%").find(unit) != CStringView::npos;
        if (plain)
            out.push_back(unit);
        else
            out += Format(u"\\u%04x", static_cast<int>(unit));
    }
    return out;
}
} // namespace

CHTML5LinkObject::CHTML5LinkObject(const CPropertyNode& entry)
    : m_sId(entry.GetString(u"ID")), m_sType(entry.GetString(u"Type"))
{
    // Without an index the values are those of a missing list: all defaults.
    if (const CString index = entry.GetString(u"Index"); !index.empty())
        m_values = CPropertyNode(entry, index.c_str());
    // Without values, top and bottom both stay 0, and Matches compares the link with those.
    if (m_values.Exists())
    {
        const CRect rect = m_values.GetRect(u"Rect.SCM");
        m_dTop = ToMillimetres(rect.top), m_dBottom = ToMillimetres(rect.bottom);
    }
}

CString CHTML5LinkObject::GetScriptName() const
{
    return ScriptString(m_sId);
}

CString CHTML5ExpandableRegionObject::WriteToggleLink(int widthMM, bool inCell) const
{
    const CStringView classAttribute = m_nExpanded != 0 ? u"class=\"ravora-expandableregion-expanded\""
                                                        : u"class=\"ravora-expandableregion-collapsed\"";
    if (inCell)
        return Format(u"<a style=\"float: left;\" href=\"\" %s onclick=\"rvTriggerPrint('%s'); return false; \"></a>",
                      classAttribute, GetScriptName());
    if (widthMM < 1)
        return {};
    // The ":0" joins the ID inside the quotes, while the second argument stands unquoted, so the
    // script receives a boolean.
    return Format(u"<td style=\"width:%dmm;\"><a %s onclick=\"rvTriggerPrint('%s', %s);return false;\" "
                  u"href = \"\"></a></td>",
                  widthMM, classAttribute, GetScriptName() + u":0", IsDrilldown());
}

CStringView CHTML5ColumnSortOrderObject::GetSortClass() const
{
    switch (m_nSortOrder)
    {
    case 1:
        return u"ravora-sort-asc";
    case -1:
        return u"ravora-sort-desc";
    default:
        return u"ravora-sort-unsorted";
    }
}

CString CHTML5ColumnSortOrderObject::GetNextSortAction() const
{
    // An ID "C7" with order 1 gives "C7:-1"; any order other than 0 or 1 leads back to ":0".
    const CStringView next = m_nSortOrder == 0 ? u":1" : m_nSortOrder == 1 ? u":-1" : u":0";
    return GetName() + CString(next);
}

CString CHTML5ColumnSortOrderObject::WriteSortLink() const
{
    return Format(u"<a href=\"\" class=\"%s\" onclick=\"rvTriggerPrint('%s'); return false; \"></a>", GetSortClass(),
                  ScriptString(GetNextSortAction()));
}

CString OpenDrilldownLink(const std::vector<std::unique_ptr<CHTML5DrilldownObject>>& links)
{
    if (links.empty())
        return {};
    // One link puts its bare ID into data-id. Links A and B with actions x and y give
    // "{{A}|{x}};{{B}|{y}};".
    CString id;
    if (links.size() == 1)
        id = links.front()->GetName();
    else
        for (const auto& link : links)
            id += Format(u"{{%s}|{%s}};", link->GetName(), link->GetActions());
    return Format(u"<a href=\"\" class=\"%s\" onclick=\"rvDrillDown(this); return false; \" data-id=\"%s\">",
                  links.size() == 1 ? u"ravora-drilldown-single" : u"ravora-drilldown-dropdown", EscapeAttribute(id));
}
