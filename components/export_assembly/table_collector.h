// The tables that a job has open, by handle, and the cell that content goes to.
#pragma once

#include "components/export_assembly/open_handles.h"
#include "components/export_assembly/table_layout.h"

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
    std::optional<CTableLayout> Close(int table) { return m_tables.Close(table); }

    /// The tables that were never closed, in the order of their opening.
    std::vector<CTableLayout> CloseAll() { return m_tables.CloseAll(); }

private:
    CLayoutCell* GetCurrentCell();

    COpenHandles<CTableLayout> m_tables;
    int m_nCurrentTable = 0;
};
