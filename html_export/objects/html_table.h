// Report tables and crosstabs as nested HTML tables. How frames are drawn is chosen by "Verbosity.Table.Frames":
// not at all (0), as the table's border and rules between lines (1, 2), or as CSS borders of every cell (3).
#pragma once

#include "html_export/objects/html_object.h"

class CHTMLRvTable;
class CHTMLRvTableLine;

class CHTMLRvTableCell final : public CHTMLRvObject
{
public:
    CHTMLRvTableCell(CExportTypeHTML& exporter, const CPropertyNode& node, CHTMLRvTableLine& line);

    CString Write() override;

    void SetPercentWidth(double percent) { m_dPercentWidth = percent; }

private:
    friend class CHTMLRvTableLine;

    CHTMLRvTableLine& m_line;
    std::unique_ptr<CHTMLRvObject> m_pContent;
    double m_dPercentWidth = 0;
    CString m_sLink;
    int m_nColumnSpan = 1, m_nRowSpan = 1;
    bool m_bVisible = true;
};

class CHTMLRvTableLine : public CHTMLRvObject
{
public:
    CHTMLRvTableLine(CExportTypeHTML& exporter, const CPropertyNode& node, CHTMLRvTable& table);

    CString Write() override;

    bool IsCrosstabLine() const { return m_bCrosstabLine; }
    CHTMLRvTable& GetTable() const { return m_table; }

    // The frame sides that some cell of the line has, and the widest of each, in pixels.
    bool m_bAnyBottom = false, m_bAnyTop = false, m_bAnyLeft = false, m_bAnyRight = false;
    std::int64_t m_nTopWidth = 0, m_nLeftWidth = 0, m_nRightWidth = 0, m_nBottomWidth = 0;

protected:
    std::vector<std::unique_ptr<CHTMLRvTableCell>> m_cells;

private:
    void CreateCell(const CPropertyNode& node);
    void CollectFrameSides();

    CHTMLRvTable& m_table;
    bool m_bCrosstabLine;
};

class CHTMLRvCrossTabLine;

class CHTMLRvCrossTabColumn final : public CHTMLRvObject
{
public:
    CHTMLRvCrossTabColumn(CExportTypeHTML& exporter, const CPropertyNode& node);

    CString Write() override;

    void SetPercentWidth(double percent) { m_dPercentWidth = percent; }

private:
    double m_dPercentWidth = 0;
};

/// The header line of a crosstab opens a column group of the report table's row, the footer line closes it; the
/// body lines between them are rows of that inner table.
class CHTMLRvCrossTabLine final : public CHTMLRvTableLine
{
public:
    enum class Kind
    {
        Header,
        Footer
    };

    CHTMLRvCrossTabLine(CExportTypeHTML& exporter, const CPropertyNode& node, CHTMLRvTable& table, Kind kind);

    CString Write() override;

    std::int64_t GetColumnsWidth() const;

private:
    std::vector<std::unique_ptr<CHTMLRvCrossTabColumn>> m_columns;
    Kind m_kind;
};

class CHTMLRvTable final : public CHTMLRvObject
{
public:
    CHTMLRvTable(CExportTypeHTML& exporter, const CPropertyNode& node);

    CString Write() override;

    bool IsInCrosstab() const { return m_bInCrosstab; }
    int GetFramesMode() const { return m_nFramesMode; }
    bool IsPercentaged() const;

private:
    void OnCrosstabBegin(const CPropertyNode& node);
    void OnCrosstabEnd(const CPropertyNode& node);
    CString WriteRule(const CHTMLRvTableLine& line, std::int64_t size) const;

    int m_nFramesMode;
    std::vector<std::unique_ptr<CHTMLRvTableLine>> m_lines;
    bool m_bInCrosstab = false;
};

namespace TableFrames
{
constexpr int None = 0;
constexpr int Border = 1;
constexpr int BorderAndRules = 2;
constexpr int CellStyles = 3;
} // namespace TableFrames
