// The interactive links that the engine attaches to tables and their cells, for the viewer that shows the page
// files: drilldowns, expandable regions and column sort orders. Their markup calls the viewer's script functions.
#pragma once

#include "frame/property_list.h"

#include <memory>
#include <vector>

/// One link entry: "ID", "Type", and the values in the child list that "Index" names.
class CHTML5LinkObject
{
public:
    explicit CHTML5LinkObject(const CPropertyNode& entry);

    const CString& GetName() const { return m_sId; }

    /// "true" or "false", as the viewer's script takes it.
    CStringView IsDrilldown() const { return m_sType == u"DRILLDOWN" ? u"true" : u"false"; }
    bool IsExpandableRegion() const { return m_sType == u"EXPANDABLE_REGION"; }

    // Millimetres.
    double GetTop() const { return m_dTop; }
    double GetBottom() const { return m_dBottom; }

protected:
    int GetInt(LPCWSTR key) const { return m_values.Exists() ? m_values.GetInt(key) : 0; }
    CString GetString(LPCWSTR key) const { return m_values.Exists() ? m_values.GetString(key) : CString(); }

    /// The ID inside a script string in an event attribute.
    CString GetScriptName() const;

private:
    CString m_sId, m_sType;
    CPropertyNode m_values;
    double m_dTop = 0, m_dBottom = 0;
};

class CHTML5DrilldownObject final : public CHTML5LinkObject
{
public:
    explicit CHTML5DrilldownObject(const CPropertyNode& entry)
        : CHTML5LinkObject(entry), m_sActions(GetString(u"Actions"))
    {
    }

    const CString& GetActions() const { return m_sActions; }

private:
    CString m_sActions;
};

class CHTML5ExpandableRegionObject final : public CHTML5LinkObject
{
public:
    explicit CHTML5ExpandableRegionObject(const CPropertyNode& entry)
        : CHTML5LinkObject(entry), m_nExpanded(GetInt(u"ExtraData"))
    {
    }

    /// The link that expands or collapses the region: inside a crosstab cell, or as the first cell of a line
    /// (none when it would be narrower than a millimetre).
    CString WriteToggleLink(int widthMM, bool inCell) const;

private:
    int m_nExpanded;
};

class CHTML5ColumnSortOrderObject final : public CHTML5LinkObject
{
public:
    explicit CHTML5ColumnSortOrderObject(const CPropertyNode& entry)
        : CHTML5LinkObject(entry), m_nSortOrder(GetInt(u"CurrentSortOrder"))
    {
    }

    CStringView GetSortClass() const;

    /// The ID with the order that a click asks for: unsorted, ascending, descending and round again.
    CString GetNextSortAction() const;

    /// The link that sorts the column.
    CString WriteSortLink() const;

private:
    int m_nSortOrder;
};

/// The link that opens a cell's drilldowns, without its end tag; none without drilldowns.
CString OpenDrilldownLink(const std::vector<std::unique_ptr<CHTML5DrilldownObject>>& links);
