/*
 * Turns lines, rectangles and pictures of the report into items for the document and provides the
 * base that the other spreadsheet objects build on. Constructors read the properties; WriteItems
 * then makes a record, converts its corners from 1/1000 mm to mm and hands it to Place, which
 * shifts it to its page, registers its edges and queues it. An object outside a table cell runs
 * WriteItems at the end of its constructor, while one inside a cell waits for Write.
 */
#include "data_exports/spreadsheet/xls_objects.h"

#include <algorithm>

namespace
{
double ToMillimetres(std::int64_t scm)
{
    // The detour through float is part of the result: equal input gives identical edges, which the
    // grid needs to merge and find them. Converting some positions directly to double would
    // produce edges that nearly coincide.
    return static_cast<double>(static_cast<float>(scm) / 1000.0F);
}

int WidthClass(int scm)
{
    return FrameWidthToClass(static_cast<double>(scm) / 1000.0);
}

// These overloads give Place and SetCornersOf one view of records whose corner fields have
// different names. The pointers lead into the item itself, so they must not be used once it has
// been moved away.
std::array<double*, 4> CornersOf(TextItem& item)
{
    return {&item.left, &item.top, &item.right, &item.bottom};
}

std::array<double*, 4> CornersOf(RectRecord& item)
{
    return {&item.left, &item.top, &item.right, &item.bottom};
}

std::array<double*, 4> CornersOf(LineRecord& item)
{
    return {&item.x0, &item.y0, &item.x1, &item.y1};
}

template <class Item>
void SetCornersOf(Item& item, const CRect& rect)
{
    const auto [left, top, right, bottom] = CornersOf(item);
    *left = ToMillimetres(rect.left);
    *top = ToMillimetres(rect.top);
    *right = ToMillimetres(rect.right);
    *bottom = ToMillimetres(rect.bottom);
}

} // namespace

CXLSRvObject::CXLSRvObject(CExportTypeXLS& owner, const CPropertyNode& node, IStream* picture, CString pictureFile)
    : CRvObject(owner, node, picture, std::move(pictureFile)), m_xls(owner)
{
}

// The text result is left empty, because the output of these objects goes to the document's queue.
void CXLSRvObject::Write(CString& result)
{
    result.clear();
    WriteItems();
}

template <class Item>
void CXLSRvObject::Place(Item item)
{
    const auto [left, top, right, bottom] = CornersOf(item);
    // On a shared sheet, later pages move down by the page offset: with an offset of 297, an item
    // from 10 to 20 lands at 307 to 317. An item with neither top nor bottom above 0 is not moved.
    if (m_xls.GetCurrentPageNumber() > 1 && m_xls.IsAllPagesOneSheet() && (*bottom > 0 || *top > 0))
    {
        *top += m_xls.GetPageOffsetY();
        *bottom += m_xls.GetPageOffsetY();
    }
    item.page = m_xls.GetCurrentPageNumber();
    CXLSDocument& document = m_xls.GetDocument();
    // Edges are registered after the shift and with the same values that the item carries;
    // registered earlier, they would not match the queued item.
    document.AddColumnEdge(*left);
    document.AddColumnEdge(*right);
    document.AddRowEdge(*top);
    document.AddRowEdge(*bottom);
    document.QueueItem(std::move(item));
}

void CXLSRvObject::Place(RectRecord frame)
{
    // The explicit template argument matters: a plain Place(frame) would prefer this overload and
    // call itself without end.
    Place<RectRecord>(frame);
}

// The body of the template is visible only in this source file, so the item types that others
// place have to be instantiated here.
template void CXLSRvObject::Place(TextItem item);
template void CXLSRvObject::Place(LineRecord item);

void CXLSRvObject::SetCorners(TextItem& item, const CRect& rect)
{
    SetCornersOf(item, rect);
}

void CXLSRvObject::SetCorners(RectRecord& item, const CRect& rect)
{
    SetCornersOf(item, rect);
}

void CXLSRvObject::SetCorners(LineRecord& item, const CRect& rect)
{
    SetCornersOf(item, rect);
}

void CXLSRvObject::FillFrame(RectRecord& frame, COLORREF color)
{
    frame.fillType = kSolidFill;
    frame.fillColor = frame.secondFillColor = static_cast<std::int32_t>(color);
}

// Only the corners are set; sides and fill keep what InitRectRecord gave them until the caller
// changes them.
RectRecord CXLSRvObject::MakeFrame(const CRect& rect) const
{
    RectRecord frame;
    InitRectRecord(frame);
    SetCorners(frame, rect);
    return frame;
}

void CXLSFrameSides::Read(const CPropertyNode& section)
{
    struct CSideKeys
    {
        LPCWSTR width, type, color;
    };
    static constexpr CSideKeys kKeys[] = {
        {u"Frame/Left/Width.SCM", u"Frame/Left/Type", u"Frame/Left/Color"},
        {u"Frame/Top/Width.SCM", u"Frame/Top/Type", u"Frame/Top/Color"},
        {u"Frame/Right/Width.SCM", u"Frame/Right/Type", u"Frame/Right/Color"},
        {u"Frame/Bottom/Width.SCM", u"Frame/Bottom/Type", u"Frame/Bottom/Color"},
    };
    for (int side = 0; side < 4; ++side)
    {
        // A missing width reads as -1, which means no side, and type and colour are then not read.
        // A width of 0 still counts as a side.
        sides[side].width = section.GetInt(kKeys[side].width, -1);
        if (!sides[side].Exists())
            continue;
        sides[side].type = section.GetInt(kKeys[side].type);
        sides[side].color = section.GetColor(kKeys[side].color);
    }
}

bool CXLSFrameSides::HasSide() const
{
    return std::any_of(std::begin(sides), std::end(sides), [](const CXLSFrameSide& side) { return side.Exists(); });
}

void CXLSFrameSides::CopyTo(RectRecord& frame) const
{
    for (int side = 0; side < 4; ++side)
    {
        // A side that does not exist leaves the frame's own values for it untouched.
        if (!sides[side].Exists())
            continue;
        frame.sideLineType[side] = sides[side].type;
        frame.sideWidth[side] = WidthClass(sides[side].width);
        frame.sideColor[side] = static_cast<std::int32_t>(sides[side].color);
    }
}

CXLSRvDrawing::CXLSRvDrawing(CExportTypeXLS& owner, const CPropertyNode& node, IStream* picture, CString pictureFile,
                             bool inCell, bool byPictureRect)
    : CXLSRvObject(owner, node, picture, std::move(pictureFile))
{
    m_nPicturePlacement = byPictureRect ? 1 : 0;
    // Placement and rectangle must be set before WriteItems. Without a "Rect.SCM" in the section,
    // the rectangle read by the base class stays.
    m_rect = GetRect(RvSection::TypeDependent, u"Rect.SCM", m_rect);
    if (!inCell)
        WriteItems();
}

CXLSRvLine::CXLSRvLine(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell) : CXLSRvObject(owner, node)
{
    // A virtual call from a constructor reaches only the class under construction; it works here
    // because this final class has its own WriteItems.
    if (!inCell)
        WriteItems();
}

void CXLSRvLine::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    const int width = GetInt(RvSection::TypeDependent, u"Width.SCM", 1);
    CPoint start = GetPoint(RvSection::TypeDependent, u"Start.SCM");
    CPoint end = GetPoint(RvSection::TypeDependent, u"End.SCM");
    // A border has no direction.
    if (end.x < start.x || end.y < start.y)
        std::swap(start, end);

    LineRecord line;
    InitLineRecord(line);
    SetCorners(line, {start.x, start.y, end.x, end.y});
    // The comparison uses the whole 1/1000 mm, before any conversion, so a line that is off by a
    // single unit counts as Other. A line of no length counts as horizontal.
    line.lineType = start.y == end.y   ? LineOrientation::Horizontal
                    : start.x == end.x ? LineOrientation::Vertical
                                       : LineOrientation::Other;
    line.color = static_cast<std::int32_t>(m_colorFG);
    line.width = WidthClass(width);
    Place(line);
}

CXLSRvRectangle::CXLSRvRectangle(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell)
    : CXLSRvObject(owner, node)
{
    // WriteItems depends on these flags and the frame colour, so they are read before it can run.
    m_bFrame = GetBool(RvSection::TypeDependent, u"bFrame");
    m_bFill = GetBool(RvSection::TypeDependent, u"bFill");
    m_colorFrame = m_colorFG;
    if (!inCell)
        WriteItems();
}

void CXLSRvRectangle::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    const int width = GetInt(RvSection::TypeDependent, u"Width.SCM");
    RectRecord frame = MakeFrame(m_rect);
    if (m_bFrame)
    {
        for (int side = 0; side < 4; ++side)
        {
            frame.sideLineType[side] = 0;
            frame.sideColor[side] = static_cast<std::int32_t>(m_colorFrame);
            frame.sideWidth[side] = WidthClass(width);
        }
    }
    if (m_bFill)
        FillFrame(frame, m_colorBG);
    // A rectangle with neither frame nor fill is placed as well, so its edges still shape the
    // grid.
    Place(frame);
}
