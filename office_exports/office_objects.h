// The wrappers of report objects that both the DOCX and the PPTX exporter hand to the export assembly. Each reads
// its object's description, fills a record and sends it; one that is a cell's content is written by its cell.
#pragma once

#include "office_exports/office_exporter.h"

/// The base of the family: an object's description with its rectangle, colours and picture.
class COfficeRvObject
{
public:
    COfficeRvObject(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CComPtr<IStream> picture = {},
                    CString pictureName = {});
    COfficeRvObject(const COfficeRvObject&) = delete;
    COfficeRvObject& operator=(const COfficeRvObject&) = delete;
    virtual ~COfficeRvObject() = default;

    virtual void Write() = 0;

    bool IsInCell() const { return m_bInCell; }
    void SetWrittenByCell() { m_bInCell = true; }
    virtual bool IsDrawing() const { return false; }
    const CRect& GetRect() const { return m_rect; }

protected:
    const CPropertyNode& Standard() const { return m_standard; }
    const CPropertyNode& TypeDependent() const { return m_typeDependent; }
    double ToUnit(std::int64_t scm) const { return m_owner.ToRecordUnit(scm); }
    void FillRect(const CRect& rect, double& left, double& top, double& right, double& bottom) const;

    /// Writes the picture stream, once, into the target folder; answers the file's name, or the name given.
    CString WritePicture();

    COfficeExporter& m_owner;
    CPropertyNode m_node, m_standard, m_typeDependent;
    int m_nType;
    CRect m_rect; ///< 1/1000 mm
    COLORREF m_crForeground, m_crBackground;

private:
    CComPtr<IStream> m_pPicture;
    CString m_sPictureName;
    bool m_bInCell;
};

/// Constructs the wrapper and, outside a cell, writes it at once.
template <class Wrapper, class... Arguments>
std::unique_ptr<COfficeRvObject> MakeWritten(COfficeExporter& owner, const CPropertyNode& node, bool inCell,
                                             Arguments&&... arguments)
{
    auto wrapper = std::make_unique<Wrapper>(owner, node, inCell, std::forward<Arguments>(arguments)...);
    if (!inCell && owner.IsJobOpen())
        wrapper->Write();
    return wrapper;
}

class COfficeRectangle final : public COfficeRvObject
{
public:
    using COfficeRvObject::COfficeRvObject;
    void Write() override;
};

class COfficeEllipse final : public COfficeRvObject
{
public:
    using COfficeRvObject::COfficeRvObject;
    void Write() override;
};

class COfficeLine final : public COfficeRvObject
{
public:
    using COfficeRvObject::COfficeRvObject;
    void Write() override;
};

/// Barcodes, drawings, and every object that comes as a picture.
class COfficeDrawing final : public COfficeRvObject
{
public:
    COfficeDrawing(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CComPtr<IStream> picture,
                   CString name, bool byPictureRect);
    void Write() override;
    bool IsDrawing() const override { return true; }

    /// Places the picture at its natural size, as in the cells of Gantt charts.
    void SetUseOriginalSize(bool flag) { m_bOriginalSize = flag; }

private:
    bool m_bByPictureRect, m_bOriginalSize = false;
};

/// A text object, a paragraph per sub-list of its description.
class COfficeText final : public COfficeRvObject
{
public:
    COfficeText(COfficeExporter& owner, const CPropertyNode& node, bool inCell, int cellAlignment = 0);
    void Write() override;

private:
    void WriteParagraph(const CPropertyNode& paragraph, int area);
    TextItem MakeItem(const CPropertyNode& paragraph, CString& text, CString& face) const;

    std::vector<CPropertyNode> m_paragraphs;
    int m_nCellAlignment;
    bool m_bFill;
};
