// The names under which a document's tables go to the assembly. The parts of one report table on several pages
// share a name, so that the document carries the table on instead of starting a new one.
#pragma once

#include "platform/format.h"

#include <map>

/// Projects of these types lay their rows out at fixed heights, and start a table wherever one is met.
bool IsFixedLayoutProject(int projectType);

class CTableNames
{
public:
    /// What names a table: its "ID", and the page's project type.
    struct CTable
    {
        CString id;
        bool isCrosstab = false;
        int projectType = 0;
    };

    /// Names the table that comes next. `floatingMode` is "DOCX.FloatingTableMode".
    void Name(const CTable& table, bool allPagesOneFile, int floatingMode);

    /// A crosstab goes by its ID as it stands.
    void NameCrosstab(CStringView id) { m_sName = CString(id); }

    const CString& GetName() const { return m_sName; }
    /// Else the table goes on from the one before it of that name.
    bool IsNewTable() const { return m_bNewTable; }

private:
    void NameInSequence(const CString& id);
    void NameByNumber(const CString& id, int projectType);

    bool m_bNewTable = false;
    CString m_sName;
    int m_nCounter = 0;
    std::map<int, std::map<CString, int>> m_mapNumbers; ///< by project type, then by ID
    int m_nLastNumber = 0;
};
