// The wrappers of report objects that both the DOCX and the PPTX exporter hand to the export assembly. Each reads
// its object's description, fills a record and sends it; one that is a cell's content is written by its cell.
#pragma once

#include "frame/objects/rv_object.h"
#include "office_exports/office_exporter.h"

/// The base of the family: the wrapper base, with the exporter as an office exporter.
class COfficeRvObject : public CRvObject
{
public:
    COfficeRvObject(COfficeExporter& owner, const CPropertyNode& node, bool inCell,
                    const CComPtr<IStream>& picture = {}, CString pictureName = {});

    /// Sends the object into the open job.
    virtual void Write() = 0;
    void Write(CString& /*result*/) final { Write(); }

    bool IsInCell() const { return m_bInCell; }
    void SetWrittenByCell() { m_bInCell = true; }
    virtual bool IsDrawing() const { return false; }

protected:
    const CPropertyNode& Standard() const { return GetSection(RvSection::Standard); }
    const CPropertyNode& TypeDependent() const { return GetSection(RvSection::TypeDependent); }
    double ToUnit(std::int64_t scm) const { return m_office.ToRecordUnit(scm); }
    void FillRect(const CRect& rect, double& left, double& top, double& right, double& bottom) const;

    /// The object's fill, when it has one: its type from the key, and the gradient's end colour for gradients.
    void FillBackground(LPCWSTR typeKey, int defaultType, std::int32_t& fillType, std::int32_t& endColor,
                        std::int32_t& color) const;

    COfficeExporter& m_office;

private:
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
    COfficeDrawing(COfficeExporter& owner, const CPropertyNode& node, bool inCell, const CComPtr<IStream>& picture,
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
    TextItem MakeItem(const CPropertyNode& paragraph) const;

    std::vector<CPropertyNode> m_paragraphs;
    int m_nCellAlignment;
    bool m_bFill;
};
