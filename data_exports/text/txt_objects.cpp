/*
 * Turns property nodes into wrappers and the wrappers into delimited text. A table's constructor
 * builds its lines, a line builds its cells, and a cell gets its content from the exporter's
 * CreateRvObject. Write later walks this tree and appends to the caller's buffer, with the line
 * filter, frame and separator taken from the exporter.
 */
#include "data_exports/text/txt_objects.h"

#include "api/report_objects.h"
#include "data_exports/text/txt_exporter.h"

namespace
{
constexpr CStringView kLineEnd = u"\r\n";

/// The prepared text of a value of the object.
CString GetPreparedText(const CExportTypeTXT& exporter, const CPropertyNode& node, LPCWSTR key)
{
    CString text = node.GetString(key);
    exporter.PrepareCellText(text);
    return text;
}
} // namespace

CTXTRvTable::CTXTRvTable(CExportTypeTXT& exporter, const CPropertyNode& node) : CTXTRvObject(exporter, node)
{
    CPropertyNode(node, kTypeDependentProperties)
        .EnumChildren(u"Line", [&](const CPropertyNode& line)
                      { m_lines.push_back(std::make_unique<CTXTRvTableLine>(exporter, line)); });
}

// Defined here because the header only declares CTXTRvTableLine at that point, and destroying the
// lines needs the complete type.
CTXTRvTable::~CTXTRvTable() = default;

void CTXTRvTable::Write(CString& out) const
{
    for (const auto& line : m_lines)
        line->Write(out);
}

void CTXTRvTableCell::Write(CString& out) const
{
    // The content is null where CreateRvObject made no wrapper; the cell's text is then empty.
    if (m_pContent)
        m_pContent->Write(out);
}

CTXTRvTableLine::CTXTRvTableLine(CExportTypeTXT& exporter, const CPropertyNode& node)
    : CTXTRvObject(exporter, node), m_nLineType(node.GetInt(u"InternalType/LineType", LineType::None))
{
    node.EnumChildren(u"Cell", [this](const CPropertyNode& cell) { CreateCell(cell); });
}

/// A hidden cell, or one without width, leaves no trace, not even a separator.
void CTXTRvTableLine::CreateCell(const CPropertyNode& node)
{
    if (node.GetBool(u"Visible", true) && node.GetInt(u"Width") > 0)
        m_cells.emplace_back(m_exporter.CreateRvObject(node));
}

void CTXTRvTableLine::Write(CString& out) const
{
    // A filtered line must not leave its line end behind either, so the check comes before any
    // output.
    if (!m_exporter.GetLineFilter().Admits(m_nLineType))
        return;
    CString text;
    for (bool isFirst = true; const CTXTRvTableCell& cell : m_cells)
    {
        // Each cell's text is gathered apart from the line, as AppendCell has to put the frame
        // around it.
        text.clear();
        cell.Write(text);
        m_exporter.AppendCell(out, text, std::exchange(isFirst, false));
    }
    out += kLineEnd;
}

CTXTRvText::CTXTRvText(CExportTypeTXT& exporter, const CPropertyNode& node) : CTXTRvObject(exporter, node)
{
    CPropertyNode(node, kTypeDependentProperties)
        .EnumChildren(u"Paragraph", [this](const CPropertyNode& paragraph) { m_paragraphs.push_back(paragraph); });
}

void CTXTRvText::Write(CString& out) const
{
    for (const CPropertyNode& paragraph : m_paragraphs)
        out += GetPreparedText(m_exporter, paragraph, u"Text");
}

void CTXTRvRTFText::Write(CString& out) const
{
    out += GetPreparedText(m_exporter, m_node, u"Type Dependent Properties/Text");
}
