// The spreadsheet exporter's report objects. None writes a cell: each registers its edges with the document's grid
// and queues its items there. An object outside a table cell does so while it is constructed.
#pragma once

#include "data_exports/spreadsheet/xls_exporter.h"

/// What the spreadsheet objects share: their owner, and the placing of items on the grid.
class CXLSRvObject : public CRvObject
{
public:
    CXLSRvObject(CExportTypeXLS& owner, const CPropertyNode& node, IStream* picture = nullptr,
                 CString pictureFile = {});

    void Write(CString& result) override;

protected:
    /// Writes the object; Write yields nothing in this family.
    virtual void WriteItems() = 0;

    /// An object with a picture is written as that picture and nothing else.
    bool HasPicture() const { return m_pPicture || !m_sPictureFile.empty(); }

    /// Moves the item to its page on the sheet, registers its edges and queues it.
    template <class Item>
    void Place(Item item);
    void Place(RectRecord frame);
    void QueueEmpty() { m_xls.GetDocument().QueueItem(CEmptyItem{}); }

    RectRecord MakeFrame(const CRect& rect) const;

    /// The item's corners in mm, from a rectangle in 1/1000 mm.
    static void SetCorners(TextItem& item, const CRect& rect);
    static void SetCorners(RectRecord& item, const CRect& rect);
    static void SetCorners(LineRecord& item, const CRect& rect);

    /// Both fill colours.
    static void FillFrame(RectRecord& frame, COLORREF color);

    CExportTypeXLS& m_xls;
};

/// A frame's side, in 1/1000 mm; a width of -1 is no side.
struct CXLSFrameSide
{
    int width = -1, type = 0;
    COLORREF color = kBlack;

    bool Exists() const { return width != -1; }
};

/// The frame sides of a cell or a text, in the order of the records: left, top, right, bottom.
struct CXLSFrameSides
{
    CXLSFrameSide sides[4];

    /// From the section's "Frame/Left/Width.SCM", "Frame/Left/Type", "Frame/Left/Color" and so on.
    void Read(const CPropertyNode& section);
    bool HasSide() const;
    void CopyTo(RectRecord& frame) const;
};

class CXLSRvDrawing final : public CXLSRvObject
{
public:
    CXLSRvDrawing(CExportTypeXLS& owner, const CPropertyNode& node, IStream* picture, CString pictureFile, bool inCell,
                  bool byPictureRect);

private:
    void WriteItems() override { AddPicture(); }
};

class CXLSRvLine final : public CXLSRvObject
{
public:
    CXLSRvLine(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell);

private:
    void WriteItems() override;
};

class CXLSRvRectangle final : public CXLSRvObject
{
public:
    CXLSRvRectangle(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell);

private:
    void WriteItems() override;
};

class CXLSRvRTFPlainText final : public CXLSRvObject
{
public:
    CXLSRvRTFPlainText(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell);

private:
    void WriteItems() override;
};

class CXLSRvText;

class CXLSRvTextParagraph final : public CXLSRvObject
{
public:
    CXLSRvTextParagraph(CXLSRvText& parent, const CPropertyNode& node, const CCellContext& cell);

private:
    void WriteItems() override;
    CString GetNumberFormat(int type, CString& value) const;
    void SetFont(TextItem& item) const;

    CXLSRvText& m_parent;
    CCellContext m_cell;
};

class CXLSRvText final : public CXLSRvObject
{
public:
    CXLSRvText(CExportTypeXLS& owner, const CPropertyNode& node, const CCellContext& cell);

    bool IsFilled() const { return m_bFill; }

private:
    friend class CXLSRvTextParagraph;

    void WriteItems() override;
    void CreateParagraph(const CPropertyNode& node);

    std::vector<std::unique_ptr<CXLSRvTextParagraph>> m_listParagraphs;
    CCellContext m_cell;
    CXLSFrameSides m_frameSides;
};

class CXLSRvTableLine;

class CXLSRvTableCell final : public CXLSRvObject
{
public:
    CXLSRvTableCell(CXLSRvTableLine& line, const CPropertyNode& node, int column);

private:
    void WriteItems() override;

    CXLSRvTableLine& m_line;
    int m_nColumn;
    std::unique_ptr<CRvObject> m_pContent;
    CXLSFrameSides m_frameSides;
};

class CXLSRvTable;

class CXLSRvTableLine final : public CXLSRvObject
{
public:
    CXLSRvTableLine(CXLSRvTable& table, const CPropertyNode& node, int row);

    /// Its "InternalType/LineType".
    int GetLineType() const { return m_nLineType; }

private:
    friend class CXLSRvTableCell;

    void WriteItems() override;
    void CreateCell(const CPropertyNode& node);

    std::vector<std::unique_ptr<CXLSRvTableCell>> m_listCells;
    int m_nRow;
    int m_nLineType;
    // Its fill flag and background colour are "Striped" and "StripeColor", which its cells show.
    int m_nCellCount = 0;
};

class CXLSRvTable final : public CXLSRvObject
{
public:
    CXLSRvTable(CExportTypeXLS& owner, const CPropertyNode& node);

private:
    friend class CXLSRvTableLine;

    void WriteItems() override;
    void CreateLine(const CPropertyNode& node);

    std::vector<std::unique_ptr<CXLSRvTableLine>> m_listLines;
};
