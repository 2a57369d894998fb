// The tables of the HTML5 export: the XHTML table with the viewer's links. A line whose rectangle a table link
// names starts with the link that expands or collapses its region; a cell carries its drilldowns and its column's
// sort link, and a crosstab cell its region's link.
#pragma once

#include "xhtml_exports/html5/html5_links.h"
#include "xhtml_exports/xhtml/xhtml_table.h"

class CHTML5Table;

class CHTML5TableCell final : public CXHTMLRvTableCell
{
public:
    CHTML5TableCell(CXHTMLRvTableLine& line, CExportTypeXHTML& exporter, const CPropertyNode& node);

protected:
    /// Charts and gauges too are placed as the cell says.
    int GetContentAlignment() const override { return GetOwnAlignment(); }
    bool TakesIdenticalHeight() const override { return false; }

    /// The pages of the line's links as well, so that paragraphs can name the page that they jump to.
    void HandOnToContent(CXHTMLRvObject& content) const override;

    CString WriteInside() override;

private:
    void OnEnumItem(const CPropertyNode& link);
    CString WriteSortedContent();

    std::vector<std::unique_ptr<CHTML5DrilldownObject>> m_listDrilldowns;
    std::unique_ptr<CHTML5ColumnSortOrderObject> m_pColumnSort;
    std::unique_ptr<CHTML5ExpandableRegionObject> m_pExpandableRegion;
};

class CHTML5TableLine final : public CXHTMLRvTableLine
{
public:
    CHTML5TableLine(CHTML5Table& table, CExportTypeXHTML& exporter, const CPropertyNode& node);

    bool Matches(const CHTML5LinkObject& link) const;
    void SetExpandableRegion(std::unique_ptr<CHTML5ExpandableRegionObject> link)
    {
        m_pExpandableRegion = std::move(link);
    }

protected:
    std::unique_ptr<CXHTMLRvTableCell> CreateCell(const CPropertyNode& node) override;
    CString WriteLeadingCells() const override;

private:
    const CHTML5Table& m_html5Table;
    std::unique_ptr<CHTML5ExpandableRegionObject> m_pExpandableRegion;
};

class CHTML5Table final : public CXHTMLRvTable
{
public:
    using CXHTMLRvTable::CXHTMLRvTable;

    CString Write() override;

    bool HasExpandableRegion() const { return m_bHasExpandableRegion; }

protected:
    void OnEnumItem(CStringView name, const CPropertyNode& child) override;
    std::unique_ptr<CXHTMLRvTableLine> CreateLine(const CPropertyNode& node) override;

private:
    void HandLinksToLines();

    std::vector<std::unique_ptr<CHTML5ExpandableRegionObject>> m_listLinks; ///< until a line takes them
    std::vector<CHTML5TableLine*> m_listHTML5Lines;                         ///< the lines that can take one
    bool m_bHasExpandableRegion = false;
};
