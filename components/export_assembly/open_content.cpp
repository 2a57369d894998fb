/*
 * Opens text areas and tables by handle and passes each to the derived class for writing when its
 * handle is saved or its page ends.
 */
#include "components/export_assembly/open_content.h"

int COpenContent::AddTextArea(const RectRecord& rect)
{
    BeginContent();
    return m_textAreas.Open(rect);
}

void COpenContent::SaveTextArea(int area)
{
    if (const std::optional<CTextArea> text = m_textAreas.Close(area))
        WriteTextBox(*text);
}

int COpenContent::AddTable(const RectRecord& rect)
{
    BeginContent();
    return m_tables.Open(rect, m_dWidthScale, m_dHeightScale);
}

void COpenContent::SaveTable(int table)
{
    if (const std::optional<CTableLayout> layout = m_tables.Close(table))
        WriteTable(*layout);
}

void COpenContent::SetScaling(double widthPercent, double heightPercent)
{
    m_dWidthScale = widthPercent;
    m_dHeightScale = heightPercent;
}

// Text areas go first, so tables left open follow them in the page, whatever the order of their
// opening.
void COpenContent::WriteOpenContent()
{
    for (const CTextArea& area : m_textAreas.CloseAll())
        WriteTextBox(area);
    for (const CTableLayout& table : m_tables.CloseAll())
        WriteTable(table);
}
