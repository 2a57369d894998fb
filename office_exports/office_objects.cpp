/*
 * Turns report objects into records for the export: a wrapper reads its description, converts
 * coordinates with ToUnit, and sends the filled record through the exporter. Records start from
 * their Init function, so whatever the description lacks keeps the initial value. Rectangles,
 * ellipses and lines send one record; a drawing first writes its picture file and then sends a
 * record naming it. A text outside a cell opens an area, adds its paragraphs and saves it, while a
 * text inside a cell goes to the cell that the table has just sent. The in-cell flag of the base
 * class decides between the two.
 */
#include "office_exports/office_objects.h"

#include "frame/string_helpers.h"

namespace
{
// The order must match the pointer arrays in COfficeText::Write, which are walked with the same
// index.
constexpr CStringView kSideNames[] = {u"Left", u"Top", u"Right", u"Bottom"};

/// The engine's vertical alignment of a cell: 0 top, 6 middle, 8 bottom.
std::int32_t CellAlignmentOf(int alignment)
{
    return alignment == 6 ? 1 : alignment == 8 ? 2 : 0;
}

// Justification wins over the alignment: 6 gives 2, but 6 with the justified flag gives 5. Values
// without a case, 0 among them, fall to 1.
std::int32_t HorizontalAlignmentOf(int alignment, bool justified)
{
    if (justified)
        return 5;
    switch (alignment)
    {
    case 2:
    case 4:
        return 3;
    case 6:
        return 2;
    default:
        return 1;
    }
}
} // namespace

COfficeRvObject::COfficeRvObject(COfficeExporter& owner, const CPropertyNode& node, bool inCell,
                                 const CComPtr<IStream>& picture, CString pictureName)
    : CRvObject(owner, node, picture.Get(), std::move(pictureName)), m_office(owner), m_bInCell(inCell)
{
}

void COfficeRvObject::FillRect(const CRect& rect, double& left, double& top, double& right, double& bottom) const
{
    left = ToUnit(rect.left);
    top = ToUnit(rect.top);
    right = ToUnit(rect.right);
    bottom = ToUnit(rect.bottom);
}

// Without bFill the three outputs stay untouched, so the caller's record must already be
// initialised. The end colour is written for gradients alone and is white when the description
// names none.
void COfficeRvObject::FillBackground(LPCWSTR typeKey, int defaultType, std::int32_t& fillType, std::int32_t& endColor,
                                     std::int32_t& color) const
{
    if (!TypeDependent().GetBool(u"bFill"))
        return;
    fillType = TypeDependent().GetInt(typeKey, defaultType);
    if (IsGradientFill(fillType))
        endColor = static_cast<std::int32_t>(TypeDependent().GetColor(u"ColorBG.2", kWhite));
    color = static_cast<std::int32_t>(m_colorBG);
}

void COfficeRectangle::Write()
{
    RectRecord record;
    InitRectRecord(record);
    FillRect(m_rect, record.left, record.top, record.right, record.bottom);
    record.page = m_office.GetRecordPage();
    // Without a frame the four sides keep their initial values. A framed rectangle has one width
    // and one colour for all sides, unlike a text, which reads each side separately.
    if (TypeDependent().GetBool(u"bFrame"))
    {
        const double width = ToUnit(TypeDependent().GetInt(u"Width.SCM"));
        record.sideWidth[kLeftSide] = record.sideWidth[kTopSide] = record.sideWidth[kRightSide] =
            record.sideWidth[kBottomSide] = width;
        record.sideColor[kLeftSide] = record.sideColor[kTopSide] = record.sideColor[kRightSide] =
            record.sideColor[kBottomSide] = m_colorFG;
    }
    FillBackground(u"FillType", 0, record.fillType, record.secondFillColor, record.fillColor);
    m_office.SendRect(record);
}

void COfficeEllipse::Write()
{
    OvalRecord record;
    InitOvalRecord(record);
    FillRect(TypeDependent().GetRect(u"Rect.SCM", m_rect), record.left, record.top, record.right, record.bottom);
    record.page = m_office.GetRecordPage();
    record.lineWidth = ToUnit(TypeDependent().GetInt(u"Width.SCM", 1));
    record.lineType = TypeDependent().GetInt(u"LineType");
    record.lineColor = m_colorFG;
    // The fill key and its default differ by object: BGMode with 1 here, FillType with 0 for a
    // rectangle and FillType with 1 for a text.
    FillBackground(u"BGMode", 1, record.fillMode, record.secondFillColor, record.fillColor);
    m_office.SendOval(record);
}

void COfficeLine::Write()
{
    LineRecord record;
    InitLineRecord(record);
    // A line is sent as two points and not as a rectangle, so its direction survives: an end to
    // the left of or above the start stays so.
    const CPoint start = TypeDependent().GetPoint(u"Start.SCM"), end = TypeDependent().GetPoint(u"End.SCM");
    record.x0 = ToUnit(start.x);
    record.y0 = ToUnit(start.y);
    record.x1 = ToUnit(end.x);
    record.y1 = ToUnit(end.y);
    record.page = m_office.GetRecordPage();
    record.width = ToUnit(TypeDependent().GetInt(u"Width.SCM", 1));
    record.lineType = TypeDependent().GetInt(u"LineType");
    record.color = m_colorFG;
    m_office.SendLine(record);
}

COfficeDrawing::COfficeDrawing(COfficeExporter& owner, const CPropertyNode& node, bool inCell,
                               const CComPtr<IStream>& picture, CString name, bool byPictureRect)
    : COfficeRvObject(owner, node, inCell, picture, std::move(name)), m_bByPictureRect(byPictureRect)
{
    // The type-dependent rectangle replaces the one from the base class, which remains as the
    // fallback when the key is missing.
    m_rect = TypeDependent().GetRect(u"Rect.SCM", m_rect);
}

void COfficeDrawing::Write()
{
    const CString name = WritePicture();
    // An empty name means there is no picture file to refer to, so no record is sent.
    if (name.empty())
        return;
    PictureRecord record;
    InitPictureRecord(record);
    CRect placement = TypeDependent().GetRect(u"PaintRect.SCM");
    // The picture's own rectangle takes precedence over the original size, and at most one of the
    // two flags is set. With neither, the picture is placed by PaintRect.SCM.
    if (m_bByPictureRect)
    {
        placement = TypeDependent().GetRect(u"Picture/Rect.SCM");
        record.pictureRectFlag = 1;
    }
    else if (m_bOriginalSize)
    {
        placement = TypeDependent().GetRect(u"Picture/OrgSizeSCM");
        record.sourceSizeFlag = 1;
    }
    FillRect(placement, record.left, record.top, record.right, record.bottom);
    record.frameWidth = ToUnit(TypeDependent().GetInt(u"Width.SCM"));
    record.path = m_office.GetTargetFolder() + name;
    // Inside a cell the page keeps its initial value, as the picture's place follows from the
    // table.
    if (!IsInCell())
        record.page = m_office.GetRecordPage();
    m_office.SendImage(record, IsInCell());
}

COfficeText::COfficeText(COfficeExporter& owner, const CPropertyNode& node, bool inCell, int cellAlignment)
    : COfficeRvObject(owner, node, inCell), m_nCellAlignment(cellAlignment), m_bFill(TypeDependent().GetBool(u"bFill"))
{
    TypeDependent().EnumChildren(u"Paragraph", [this](const CPropertyNode& child) { m_paragraphs.push_back(child); });
}

// Outside a cell the order is fixed: SendTextArea returns the handle, the paragraphs are sent with
// it, and SaveTextArea ends the area. Inside a cell no area is made, the handle stays 0, and the
// text goes to the current cell.
void COfficeText::Write()
{
    int area = 0;
    if (!IsInCell())
    {
        RectRecord record;
        InitRectRecord(record);
        FillRect(TypeDependent().GetRect(u"Rect.SCM", m_rect), record.left, record.top, record.right, record.bottom);
        record.page = m_office.GetRecordPage();
        FillBackground(u"FillType", 1, record.fillType, record.secondFillColor, record.fillColor);
        // These arrays tie the record's own side indexes to the order of kSideNames, so the two
        // numberings need not agree.
        std::int32_t* types[] = {&record.sideLineType[kLeftSide], &record.sideLineType[kTopSide],
                                 &record.sideLineType[kRightSide], &record.sideLineType[kBottomSide]};
        double* widths[] = {&record.sideWidth[kLeftSide], &record.sideWidth[kTopSide], &record.sideWidth[kRightSide],
                            &record.sideWidth[kBottomSide]};
        std::int32_t* colors[] = {&record.sideColor[kLeftSide], &record.sideColor[kTopSide],
                                  &record.sideColor[kRightSide], &record.sideColor[kBottomSide]};
        for (std::size_t i = 0; i < std::size(kSideNames); ++i)
        {
            const CString side = u"Frame/" + CString(kSideNames[i]) + u"/";
            const int width = TypeDependent().GetInt((side + u"Width.SCM").c_str(), -1);
            // -1 stands for a missing width, and such a side keeps its initial values. A width of
            // 0 is a value like any other: type, width and colour are all taken over.
            if (width == -1)
                continue;
            *types[i] = TypeDependent().GetInt((side + u"Type").c_str());
            *widths[i] = ToUnit(width);
            *colors[i] = static_cast<std::int32_t>(TypeDependent().GetColor((side + u"Color").c_str(), kBlack));
        }
        area = m_office.SendTextArea(record);
    }
    if (IsInCell() && m_paragraphs.empty())
    {
        // The placeholder of a cell without paragraphs is an empty text, as an empty paragraph of a report is: it
        // gives the cell the paragraph that every table cell of a document needs, and no word of a report is ever
        // taken for it.
        TextItem item;
        InitTextItem(item);
        item.fontFace = u"Arial";
        item.fontSize = m_office.GetPlaceholderSize();
        item.horizontalAlignment = 1;
        // There is no paragraph to read from here, so an empty node is passed in its place.
        m_office.CompleteTextItem(item, {});
        m_office.SendTextToCell(item);
    }
    for (const CPropertyNode& paragraph : m_paragraphs)
        WriteParagraph(paragraph, area);
    if (!IsInCell() && area > 0)
        m_office.SaveTextArea(area);
}

TextItem COfficeText::MakeItem(const CPropertyNode& paragraph) const
{
    TextItem item;
    InitTextItem(item);
    const CFontDescription font = paragraph.GetFont(u"Font", m_office.GetDefaultFont());
    // In a cell the paragraphs share the rectangle of the text object; elsewhere each has its own.
    const CRect rect = IsInCell() ? m_rect : paragraph.GetRect(u"Rect.SCM");
    FillRect(rect, item.left, item.top, item.right, item.bottom);
    if (IsInCell())
        item.verticalAlignment = CellAlignmentOf(m_nCellAlignment);
    item.horizontalAlignment = HorizontalAlignmentOf(paragraph.GetInt(u"Alignment"), paragraph.GetBool(u"Justified"));
    item.rotation = TypeDependent().GetInt(u"Rotation.Degrees");
    // The scaling is a percentage: 95 with a size of 11 gives 10.45. Dividing by 100.0 keeps the
    // fraction even if both factors are integers.
    item.fontSize = m_office.GetFontScaling() * font.size / 100.0;
    item.charset = font.font.lfCharSet;
    item.fontColor = font.color;
    item.bold = font.font.lfWeight == FW_BOLD;
    item.italic = font.font.lfItalic == 1;
    item.underline = font.font.lfUnderline == 1;
    item.strikeOut = font.font.lfStrikeOut == 1;
    item.wrap = paragraph.GetInt(u"Wrap", 1) == 1;
    if (m_bFill)
    {
        item.fillType = kSolidFill;
        item.fillColor = item.secondFillColor = m_colorBG;
    }
    item.value = m_office.PrepareParagraphText(paragraph.GetString(u"Text"));
    item.fontFace = font.font.lfFaceName;
    // Completion comes last, when the fields above are already filled in.
    m_office.CompleteTextItem(item, paragraph);
    return item;
}

void COfficeText::WriteParagraph(const CPropertyNode& paragraph, int area)
{
    const TextItem item = MakeItem(paragraph);
    // True means that SendLines has dealt with the paragraph; sending the item as well would put
    // its text out twice.
    if (m_office.SendLines(paragraph, item))
        return;
    if (IsInCell())
        m_office.SendTextToCell(item);
    else
        m_office.SendParagraph(area, item);
}
