// A report table, or a crosstab, as one positioned table whose rows each hold a nested table with the line's cells.
// A cell's content is an object of the family itself, so cells hold texts, pictures, HTML objects and tables.
#pragma once

#include "xhtml_exports/xhtml/xhtml_object.h"

#include <memory>

class CXHTMLRvTable;
class CXHTMLRvTableLine;

class CXHTMLRvTableCell : public CXHTMLRvObject
{
public:
    CXHTMLRvTableCell(CXHTMLRvTableLine& line, CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }

    bool IsVisible() const { return m_bVisible; }

    // For the line's frame summary.
    const CSide& GetTop() const { return m_frameTop; }
    const CSide& GetLeft() const { return m_frameLeft; }
    const CSide& GetRight() const { return m_frameRight; }
    const CSide& GetBottom() const { return m_frameBottom; }

protected:
    /// The engine's vertical alignment for the content.
    virtual int GetContentAlignment() const;

    /// The vertical alignment that the cell's properties give, turned with the cell.
    int GetOwnAlignment() const;

    /// Whether a line of identical heights gives the cell its height.
    virtual bool TakesIdenticalHeight() const { return true; }

    /// Gives the content the line's link values and the cell's rotation.
    virtual void HandOnToContent(CXHTMLRvObject& content) const;

    /// The content's markup, its rules registered; `floatLeft` lets the content's boxes float.
    CString WriteContent(bool floatLeft = false);

    /// Registers the rules of an object in a cell; a re-used class is put into the markup.
    void RegisterRules(const CXHTMLRvObject& object, CString& markup, bool floatLeft = false) const;

    /// What comes between the cell's opening tag and its end tag: the link and the content.
    virtual CString WriteInside();

    CString OpenUrlLink() const;

    CXHTMLRvTableLine& m_line;
    std::unique_ptr<CXHTMLRvObject> m_pContent;
    CString m_sUrl;
    int m_nSpanH = 1, m_nSpanV = 1;
    bool m_bVisible = true;

private:
    CString GetStyle() const;
    CString WriteSpans(bool trailingBlank) const;
};

class CXHTMLRvTableLine : public CXHTMLRvObject
{
public:
    CXHTMLRvTableLine(CXHTMLRvTable& table, CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }

    /// Reads the line's cells, then what their frames say of the line.
    void ReadCells();

    CXHTMLRvTable& GetTable() const { return m_table; }
    bool IsCrosstabRow() const { return m_bCrosstabRow; }
    bool HasSide() const { return m_bHasLeft || m_bHasRight; }
    bool HasTop() const { return m_bHasTop; }
    std::int64_t GetMaxFrameTop() const { return m_nMaxFrameTop; }
    COLORREF GetFrameColor() const { return m_crFrame; }
    float GetIdenticalHeight() const { return m_fIdenticalHeight; }
    std::int64_t GetPixelTop() const { return m_nTop; }
    std::int64_t GetPixelBottom() const { return m_nBottom; }
    void SetFrame(bool frame) { m_bFrame = frame; }
    bool HasFrame() const { return m_bFrame; }

protected:
    virtual std::unique_ptr<CXHTMLRvTableCell> CreateCell(const CPropertyNode& node);

    /// The first cells of the row, before the report's.
    virtual CString WriteLeadingCells() const;

    std::vector<std::unique_ptr<CXHTMLRvTableCell>> m_listCells;

private:
    void SummariseFrames();

    CXHTMLRvTable& m_table;
    bool m_bHasBottom = false, m_bHasTop = false, m_bHasLeft = false, m_bHasRight = false;
    std::int64_t m_nMaxFrameTop = 0, m_nMaxFrameLeft = 0, m_nMaxFrameRight = 0, m_nMaxFrameBottom = 0;
    bool m_bCrosstabRow;
    std::int64_t m_nPadLeft, m_nPadTop, m_nPadRight, m_nPadBottom; ///< whole millimetres
    float m_fIdenticalHeight;
};

class CXHTMLRvCrossTabLine;

class CXHTMLRvCrossTabColumn final : public CXHTMLRvObject
{
public:
    CXHTMLRvCrossTabColumn(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }

    double m_dPercent = 0;
};

/// The begin or the end of a crosstab: the nested table in which its rows stand.
class CXHTMLRvCrossTabLine final : public CXHTMLRvTableLine
{
public:
    enum class Kind
    {
        Begin,
        End
    };

    CXHTMLRvCrossTabLine(Kind kind, CXHTMLRvTable& table, CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;

    std::int64_t GetColumnsWidth() const;

private:
    std::vector<std::unique_ptr<CXHTMLRvCrossTabColumn>> m_listColumns;
    Kind m_kind;
    int m_nShadowPageDistance;
};

class CXHTMLRvTable : public CXHTMLRvObject
{
public:
    CXHTMLRvTable(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }

    /// Reads the lines and crosstabs of the table.
    virtual void ReadLines();

    bool IsInCrosstab() const { return m_bInCrosstab; }
    int GetFramesMode() const { return m_nFramesMode; }
    COLORREF GetFrameColor() const { return m_crFrame; }
    COLORREF GetBackground() const { return m_crBackground; }
    std::int64_t GetPixelWidth() const { return m_nRight - m_nLeft; }
    bool IsPercentaged() const;

protected:
    virtual void OnEnumItem(CStringView name, const CPropertyNode& child);
    virtual std::unique_ptr<CXHTMLRvTableLine> CreateLine(const CPropertyNode& node);
    void AddLine(std::unique_ptr<CXHTMLRvTableLine> line);

    std::vector<std::unique_ptr<CXHTMLRvTableLine>> m_listLines;

private:
    void OnCrosstabBegin(const CPropertyNode& node);
    void OnCrosstabEnd(const CPropertyNode& node);

    int m_nFramesMode;
    bool m_bInCrosstab = false;
};
