#pragma once

#include "frame/property_list.h"
#include "office_exports/rtf/rtf_frames.h"

#include <map>

class CExportTypeRTF;

/// A cell of a row. Lengths are in twips.
struct CRTFCellInfo
{
    struct CBorder
    {
        std::int64_t width = -1; ///< negative for no border
        COLORREF color = kBlack;
    };

    std::int64_t width = 0;
    CString text = {};
    std::optional<CRTFShading> shading = {};
    int verticalAlignment = 0;
    int rotation = 0;
    CBorder top = {}, left = {}, right = {}, bottom = {};
    bool isVisible = true;

    /// Positive for the cell that starts a span, negative for one that is covered by it.
    int horizontalSpan = 0, verticalSpan = 0;

    bool IsWritten() const { return width != 0 && (isVisible || horizontalSpan == 0); }
    CString WriteDefinition(std::int64_t rightEdge, CRTFColorTable& colors) const;
};

/// Writes the rows of one table, or of a table inside a cell.
class CRTFTable
{
public:
    CRTFTable(CExportTypeRTF& exporter, std::optional<COLORREF> fill);

    /// From the table's type-dependent properties: the rows, then the table's bookmark.
    CString Write(const CPropertyNode& properties);

private:
    struct CRowContext
    {
        std::optional<CRTFShading> shading; ///< of cells that have none of their own
        int linkTarget = 0;
    };

    CString WriteNestedTable(const CPropertyNode& properties);
    void WriteLine(const CPropertyNode& line);
    CRowContext ReadRowContext(const CPropertyNode& line) const;
    std::optional<CRTFCellInfo> WriteTableCell(const CPropertyNode& cell, const CRowContext& row, std::size_t index);
    std::optional<CString> WriteContent(const CPropertyNode& cell, const CRowContext& row);
    void Cover(CRTFCellInfo& info, const CPropertyNode& cell, std::size_t index) const;
    /// A spacer row, which keeps the gap between two lines, breaks the line after its "\trowd".
    void WriteRow(const std::vector<CRTFCellInfo>& cells, std::int64_t height, bool isSpacer = false);

    CExportTypeRTF& m_exporter;
    std::optional<COLORREF> m_fill;
    int m_nNestingLevel = 1;
    int m_nRow = -1;
    std::optional<std::int64_t> m_lastRowBottom;
    std::map<std::size_t, CRTFCellInfo>
        m_mapMergedCells; ///< by position in the row: the cells that started a vertical merge
    CString m_sText;
};
