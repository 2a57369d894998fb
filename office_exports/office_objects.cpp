#include "office_exports/office_objects.h"

#include "frame/string_helpers.h"

namespace
{
constexpr CStringView kSideNames[] = {u"Left", u"Top", u"Right", u"Bottom"};

/// The engine's vertical alignment of a cell: 0 top, 6 middle, 8 bottom.
std::int32_t CellAlignmentOf(int alignment)
{
    return alignment == 6 ? 1 : alignment == 8 ? 2 : 0;
}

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
                                 CComPtr<IStream> picture, CString pictureName)
    : m_owner(owner), m_node(node), m_standard(node, kStandardProperties),
      m_typeDependent(node, kTypeDependentProperties), m_nType(node.GetInt(u"Type")), m_pPicture(std::move(picture)),
      m_sPictureName(std::move(pictureName)), m_bInCell(inCell)
{
    const CRect paint = m_typeDependent.GetRect(u"PaintRect.SCM");
    m_rect = paint.Width() > 0 || paint.Height() > 0 ? paint : m_standard.GetRect(u"Rect.SCM");
    const CRect inner = m_standard.GetRect(u"InnerCellRect.SCM");
    if (inner.Width() > 0 || inner.Height() > 0)
        m_rect = inner;
    m_crForeground = m_standard.GetColor(u"ColorFG", kBlack);
    m_crBackground = m_typeDependent.GetColor(u"ColorBG", kWhite);
}

void COfficeRvObject::FillRect(const CRect& rect, double& left, double& top, double& right, double& bottom) const
{
    left = ToUnit(rect.left);
    top = ToUnit(rect.top);
    right = ToUnit(rect.right);
    bottom = ToUnit(rect.bottom);
}

CString COfficeRvObject::WritePicture()
{
    if (!m_pPicture)
        return m_sPictureName;
    if (m_sPictureName.empty())
    {
        bool mustWrite = true;
        m_sPictureName = m_owner.GetPictureFileName(m_nType, nullptr, mustWrite);
    }
    WritePictureFile(*std::exchange(m_pPicture, nullptr), m_owner.GetTargetFolder() + m_sPictureName);
    return m_sPictureName;
}

void COfficeRectangle::Write()
{
    RectRecord record;
    FillRect(m_rect, record.left, record.top, record.right, record.bottom);
    record.page = m_owner.GetRecordPage();
    if (m_typeDependent.GetBool(u"bFrame"))
    {
        const double width = ToUnit(m_typeDependent.GetInt(u"Width.SCM"));
        record.leftWidth = record.topWidth = record.rightWidth = record.bottomWidth = width;
        record.leftColor = record.topColor = record.rightColor = record.bottomColor = m_crForeground;
    }
    if (m_typeDependent.GetBool(u"bFill"))
    {
        record.fillType = m_typeDependent.GetInt(u"FillType");
        if (IsGradientFill(record.fillType))
            record.fillColor2 = m_typeDependent.GetColor(u"ColorBG.2", kWhite);
        record.fillColor = m_crBackground;
    }
    m_owner.SendRect(record);
}

void COfficeEllipse::Write()
{
    OvalRecord record;
    FillRect(m_typeDependent.GetRect(u"Rect.SCM", m_rect), record.left, record.top, record.right, record.bottom);
    record.page = m_owner.GetRecordPage();
    record.lineWidth = ToUnit(m_typeDependent.GetInt(u"Width.SCM", 1));
    record.lineType = m_typeDependent.GetInt(u"LineType");
    record.lineColor = m_crForeground;
    if (m_typeDependent.GetBool(u"bFill"))
    {
        record.fillType = m_typeDependent.GetInt(u"BGMode", 1);
        if (IsGradientFill(record.fillType))
            record.fillColor2 = m_typeDependent.GetColor(u"ColorBG.2", kWhite);
        record.fillColor = m_crBackground;
    }
    m_owner.SendOval(record);
}

void COfficeLine::Write()
{
    LineRecord record;
    const CPoint start = m_typeDependent.GetPoint(u"Start.SCM"), end = m_typeDependent.GetPoint(u"End.SCM");
    record.startX = ToUnit(start.x);
    record.startY = ToUnit(start.y);
    record.endX = ToUnit(end.x);
    record.endY = ToUnit(end.y);
    record.page = m_owner.GetRecordPage();
    record.width = ToUnit(m_typeDependent.GetInt(u"Width.SCM", 1));
    record.lineType = m_typeDependent.GetInt(u"LineType");
    record.color = m_crForeground;
    m_owner.SendLine(record);
}

COfficeDrawing::COfficeDrawing(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CComPtr<IStream> picture,
                               CString name, bool byPictureRect)
    : COfficeRvObject(owner, node, inCell, std::move(picture), std::move(name)), m_bByPictureRect(byPictureRect)
{
    m_rect = m_typeDependent.GetRect(u"Rect.SCM", m_rect);
}

void COfficeDrawing::Write()
{
    const CString name = WritePicture();
    if (name.empty())
        return;
    PictureRecord record;
    CRect placement = m_typeDependent.GetRect(u"PaintRect.SCM");
    if (m_bByPictureRect)
    {
        placement = m_typeDependent.GetRect(u"Picture/Rect.SCM");
        record.pictureRect = 1;
    }
    else if (m_bOriginalSize)
    {
        placement = m_typeDependent.GetRect(u"Picture/OrgSizeSCM");
        record.originalSize = 1;
    }
    FillRect(placement, record.left, record.top, record.right, record.bottom);
    record.frameWidth = ToUnit(m_typeDependent.GetInt(u"Width.SCM"));
    const CString path = m_owner.GetTargetFolder() + name;
    record.path = path.c_str();
    if (!IsInCell())
        record.page = m_owner.GetRecordPage();
    m_owner.SendImage(record, IsInCell());
}

COfficeText::COfficeText(COfficeExporter& owner, const CPropertyNode& node, bool inCell, int cellAlignment)
    : COfficeRvObject(owner, node, inCell), m_nCellAlignment(cellAlignment), m_bFill(m_typeDependent.GetBool(u"bFill"))
{
    m_typeDependent.EnumChildren(u"Paragraph", [this](const CPropertyNode& child) { m_paragraphs.push_back(child); });
}

void COfficeText::Write()
{
    int area = 0;
    if (!IsInCell())
    {
        RectRecord record;
        FillRect(m_typeDependent.GetRect(u"Rect.SCM", m_rect), record.left, record.top, record.right, record.bottom);
        record.page = m_owner.GetRecordPage();
        if (m_bFill)
        {
            record.fillType = m_typeDependent.GetInt(u"FillType", 1);
            if (IsGradientFill(record.fillType))
                record.fillColor2 = m_typeDependent.GetColor(u"ColorBG.2", kWhite);
            record.fillColor = m_crBackground;
        }
        std::int32_t* types[] = {&record.leftLineType, &record.topLineType, &record.rightLineType,
                                 &record.bottomLineType};
        double* widths[] = {&record.leftWidth, &record.topWidth, &record.rightWidth, &record.bottomWidth};
        COLORREF* colors[] = {&record.leftColor, &record.topColor, &record.rightColor, &record.bottomColor};
        for (std::size_t i = 0; i < std::size(kSideNames); ++i)
        {
            const CString side = u"Frame/" + CString(kSideNames[i]) + u"/";
            const int width = m_typeDependent.GetInt((side + u"Width.SCM").c_str(), -1);
            if (width == -1)
                continue;
            *types[i] = m_typeDependent.GetInt((side + u"Type").c_str());
            *widths[i] = ToUnit(width);
            *colors[i] = m_typeDependent.GetColor((side + u"Color").c_str(), kBlack);
        }
        area = m_owner.SendTextArea(record);
    }
    if (IsInCell() && m_paragraphs.empty())
    {
        TextItem item;
        item.text = u"dummy";
        item.faceName = u"Arial";
        item.fontSize = m_owner.GetPlaceholderSize();
        item.horizontalAlignment = 1;
        m_owner.CompleteTextItem(item, {});
        m_owner.SendTextToCell(item);
    }
    for (const CPropertyNode& paragraph : m_paragraphs)
        WriteParagraph(paragraph, area);
    if (!IsInCell() && area > 0)
        m_owner.SaveTextArea(area);
}

TextItem COfficeText::MakeItem(const CPropertyNode& paragraph, CString& text, CString& face) const
{
    TextItem item;
    const CFontDescription font = paragraph.GetFont(u"Font", m_owner.GetDefaultFont());
    const CRect rect = IsInCell() ? m_rect : paragraph.GetRect(u"Rect.SCM");
    FillRect(rect, item.left, item.top, item.right, item.bottom);
    if (IsInCell())
        item.verticalAlignment = CellAlignmentOf(m_nCellAlignment);
    item.horizontalAlignment = HorizontalAlignmentOf(paragraph.GetInt(u"Alignment"), paragraph.GetBool(u"Justified"));
    item.rotation = m_typeDependent.GetInt(u"Rotation.Degrees");
    item.fontSize = m_owner.GetFontScaling() * font.size / 100.0;
    item.charSet = font.font.lfCharSet;
    item.color = font.color;
    item.bold = font.font.lfWeight == FW_BOLD;
    item.italic = font.font.lfItalic == 1;
    item.underline = font.font.lfUnderline == 1;
    item.strikeOut = font.font.lfStrikeOut == 1;
    item.wrap = paragraph.GetInt(u"Wrap", 1) == 1;
    if (m_bFill)
    {
        item.fillType = kSolidShading;
        item.fillColor = item.fillColor2 = m_crBackground;
    }
    text = m_owner.PrepareParagraphText(paragraph.GetString(u"Text"), IsInCell());
    face = font.font.lfFaceName;
    item.text = text.c_str();
    item.faceName = face.c_str();
    m_owner.CompleteTextItem(item, paragraph);
    return item;
}

void COfficeText::WriteParagraph(const CPropertyNode& paragraph, int area)
{
    CString text, face;
    const TextItem item = MakeItem(paragraph, text, face);
    if (m_owner.SendLines(paragraph, item))
        return;
    if (IsInCell())
        m_owner.SendTextToCell(item);
    else
        m_owner.SendParagraph(area, item);
}
