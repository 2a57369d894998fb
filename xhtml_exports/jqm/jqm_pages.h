// The pages of a mobile export: a list page per nesting level of the report's tables, an item per table line, and
// a paragraph, an HTML fragment or a picture per cell. They are written when the export ends.
#pragma once

#include "platform/archive.h"

#include <set>

class CExportTypeJQM;

struct CJQMCellItem
{
    enum class Kind
    {
        Text = 1,    ///< escaped already
        Picture = 5, ///< a file name
        HtmlFragment = 10
    };

    CString text;
    Kind kind;

    CString Write() const;
};

struct CJQMListItem
{
    std::vector<CJQMCellItem> cells;
    int lineType = 0;
    CString linkTarget; ///< the page of the table nested below this line

    void Write(CArchive& file, const CExportTypeJQM& exporter) const;
};

class CJQMList
{
public:
    /// A nested page links back to the main page, whose name the option "Export.File" holds.
    CJQMList(int depth, CString tableId, CString fileName, bool nested)
        : m_nDepth(depth), m_sTableId(std::move(tableId)), m_sFileName(std::move(fileName)), m_bNested(nested)
    {
    }

    CJQMListItem& AddItem(int lineType);
    CJQMListItem* GetLastItem() { return m_items.empty() ? nullptr : &m_items.back(); }

    /// Whether the header line of that key is new to this page; it is one from then on.
    bool TakeHeaderKey(const CString& key) { return m_headerKeys.insert(key).second; }

    int GetDepth() const { return m_nDepth; }
    const CString& GetFileName() const { return m_sFileName; }

    /// Writes the page into `folder`, whose name ends in a separator. Throws CFileException.
    void Write(CExportTypeJQM& exporter, const CString& folder) const;

private:
    void WriteHead(CArchive& file, const CExportTypeJQM& exporter) const;
    void WriteList(CArchive& file, const CExportTypeJQM& exporter) const;

    int m_nDepth;
    CString m_sTableId, m_sFileName;
    bool m_bNested;
    std::vector<CJQMListItem> m_items;
    std::set<CString> m_headerKeys;
};
