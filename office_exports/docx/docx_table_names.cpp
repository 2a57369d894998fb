#include "office_exports/docx/docx_table_names.h"

bool IsFixedLayoutProject(int projectType)
{
    return projectType == 4 || projectType == 5 || projectType == 6;
}

void CTableNames::Name(const CTable& table, bool allPagesOneFile, int floatingMode)
{
    if (table.isCrosstab)
    {
        m_sName = table.id;
        m_bNewTable = true;
    }
    else if (!allPagesOneFile || table.id.empty())
        m_bNewTable = true;
    else if (table.id.find(u'>') != CString::npos && !m_sName.empty())
    {
        // A table inside another keeps the name of the one around it.
    }
    else if (floatingMode == 0)
        NameInSequence(table.id);
    else
        NameByNumber(table.id, table.projectType);
    if (IsFixedLayoutProject(table.projectType))
        m_bNewTable = true;
}

void CTableNames::NameInSequence(const CString& id)
{
    // The name goes on while its one leading character is the whole ID: "7.1", "7.2", ...; a longer ID starts
    // afresh with every table.
    if (m_sName.substr(0, 1) != id)
    {
        m_sName = id;
        m_nCounter = 1;
    }
    else
        ++m_nCounter;
    m_sName = m_sName.substr(0, 1) + Format(u".%d", m_nCounter);
}

void CTableNames::NameByNumber(const CString& id, int projectType)
{
    const auto [entry, isNew] = m_mapNumbers[projectType].try_emplace(id, m_nLastNumber + 1);
    if (isNew)
        ++m_nLastNumber;
    const CString name = Format(u"%d", entry->second);
    m_bNewTable = name != m_sName;
    m_sName = name;
}
