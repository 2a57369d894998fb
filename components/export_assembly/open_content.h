// What a document and a presentation share: the text areas and tables in progress, by handle. Each is written into
// its page or slide when it is saved, and whatever is still open when the page ends.
#pragma once

#include "components/export_assembly/table_collector.h"
#include "components/export_assembly/text_areas.h"

class COpenContent
{
public:
    virtual ~COpenContent() = default;

    int AddTextArea(const RectRecord& rect);
    CTextAreas& TextAreas() { return m_textAreas; }
    void SaveTextArea(int area);

    int AddTable(const RectRecord& rect);
    CTableCollector& Tables() { return m_tables; }
    void SaveTable(int table);

    /// Of the cells of the tables that come after, in percent.
    void SetScaling(double widthPercent, double heightPercent);

protected:
    /// Makes the page or slide ready for content.
    virtual void BeginContent() = 0;
    virtual void WriteTextBox(const CTextArea& area) = 0;
    virtual void WriteTable(const CTableLayout& table) = 0;

    /// Writes what is still open, at the end of a page.
    void WriteOpenContent();

    CTextAreas m_textAreas;
    CTableCollector m_tables;

private:
    double m_dWidthScale = 100, m_dHeightScale = 100;
};
