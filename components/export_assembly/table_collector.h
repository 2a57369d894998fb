// The tables that a job has open, by handle, and the cell that content goes to.
#pragma once

#include "components/export_assembly/table_layout.h"

#include <map>

class CTableCollector
{
public:
    /// Answers the new table's handle, 1 or more.
    int Open(const RectRecord& rect, double widthPercent = 100, double heightPercent = 100);

    void SetGrid(int table, std::span<const double> edges);
    void AddRow(int table, const RectRecord& rect, bool isExact);
    void AddCell(int table, const RectRecord& rect);

    /// Into the cell added last; content without a cell is dropped.
    void AddText(const TextItem& item);
    void AddParagraphs(std::vector<CParagraph> paragraphs);
    void AddPicture(const PictureRecord& picture);

    /// The table, taken out; none for an unknown handle.
    std::optional<CTableLayout> Close(int table);

    /// The tables that were never closed, in the order of their opening.
    std::vector<CTableLayout> CloseAll();

private:
    CLayoutCell* GetCurrentCell();

    std::map<int, CTableLayout> m_mapTables;
    int m_nLastHandle = 0, m_nCurrentTable = 0;
};
