/*
 * Reads the properties that report objects share and turns pictures, links and frame sides into
 * markup. The constructor fills the members from the description's sections, and subclasses may
 * correct them before Write runs. WritePicture wraps the tag from GetImageTag in a table, and
 * getting that tag is what writes the picture file. The free functions at the end choose a font
 * size and handle identifiers that ask for form controls.
 */
#include "html_export/objects/html_object.h"

#include "frame/picture_files.h"
#include "html_export/html_exporter.h"
#include "html_export/markup/html_escaping.h"
#include "platform/web_addresses.h"

#include <algorithm>

namespace
{
constexpr CStringView kLinkMark = u"/LINK:";
} // namespace

CHTMLRvObject::CHTMLRvObject(CExportTypeHTML& exporter, const CPropertyNode& node, CComPtr<IStream> picture,
                             CString pictureFile)
    : m_exporter(exporter), m_properties(node), m_standardProperties(node, kStandardProperties),
      m_typeProperties(node, kTypeDependentProperties), m_pPictureStream(std::move(picture)),
      m_sPictureFile(std::move(pictureFile))
{
    // The keys must be set before ReadCommonProperties, which looks the sides up by them. The
    // table code unpacks this array by position, so its order is fixed too.
    m_frameSides = {{{u"left", u"Left"}, {u"right", u"Right"}, {u"top", u"Top"}, {u"bottom", u"Bottom"}}};
    ReadCommonProperties();
}

const CPropertyNode& CHTMLRvObject::GetSection(Section section) const
{
    switch (section)
    {
    case Section::Standard:
        return m_standardProperties;
    case Section::TypeDependent:
        return m_typeProperties;
    default:
        return m_properties;
    }
}

std::int64_t CHTMLRvObject::ToPixels(std::int64_t scm) const
{
    // Multiplies first, since dividing first could turn lengths below an inch into 0.
    return m_exporter.GetResolution() * scm / kScmPerInch;
}

void CHTMLRvObject::SetRectangle(const CRect& scm)
{
    // Edges are converted one by one, so objects that share an edge in SCM also share its pixel.
    m_nLeft = ToPixels(scm.left);
    m_nTop = ToPixels(scm.top);
    m_nRight = ToPixels(scm.right);
    m_nBottom = ToPixels(scm.bottom);
}

void CHTMLRvObject::ReadCommonProperties()
{
    m_nType = m_properties.GetInt(u"Type");
    m_sIdentifier = m_properties.GetString(u"Identifier");
    // Splits "Logo /LINK:page.htm" into the identifier "Logo" and the target "page.htm"; blanks
    // before the mark go too.
    if (const std::size_t link = m_sIdentifier.find(kLinkMark); link != CString::npos)
    {
        m_bIdentifierLink = true;
        m_sLinkTarget = m_sIdentifier.substr(link + kLinkMark.size());
        m_sIdentifier.resize(link);
        while (!m_sIdentifier.empty() && IsSpace(m_sIdentifier.back()))
            m_sIdentifier.pop_back();
    }

    // Form controls stand where the object's frame stands, whatever it paints.
    CRect rect;
    if (m_exporter.HasFormHeader() && m_sIdentifier.starts_with(u'@'))
        rect = m_standardProperties.GetRect(u"Rect.SCM");
    else
    {
        // A paint rectangle with neither width nor height counts as not given; one with a single
        // positive extent, such as a thin line, is kept.
        rect = m_typeProperties.GetRect(u"PaintRect.SCM");
        if (rect.Width() <= 0 && rect.Height() <= 0)
            rect = m_standardProperties.GetRect(u"Rect.SCM");
    }
    SetRectangle(rect);

    m_crForeground = m_standardProperties.GetColor(u"ColorFG", 0);
    m_crBackground = m_typeProperties.GetColor(u"ColorBG", 0xFFFFFF);
    ReadFrameSides(Section::TypeDependent);
}

void CHTMLRvObject::ReadFrameSides(Section section)
{
    // Most objects have no frame: the list is looked up once, each side's list once.
    const CPropertyNode frame(GetSection(section), u"Frame");
    for (CFrameSide& side : m_frameSides)
    {
        const CPropertyNode sideList = frame.Exists() ? CPropertyNode(frame, CString(side.key).c_str()) : frame;
        // -1 stands for a missing entry, so a stated width of 0 still makes the side present and,
        // below, one pixel wide.
        side.present = sideList.GetInt(u"Width", -1) != -1;
        side.width = ToPixels(sideList.GetInt(u"Width.SCM"));
        // A hairline of less than a pixel would vanish: a side that is there shows at least one.
        if (side.present)
            side.width = std::max<std::int64_t>(side.width, 1);
        side.color = sideList.GetColor(u"Color", 0);
    }
}

CString CHTMLRvObject::GetFrameStyle() const
{
    CString style;
    for (const CFrameSide& side : m_frameSides)
    {
        if (!side.present)
            continue;
        if (!style.empty())
            style += u' ';
        AppendFormat(style, u"border-%s-width:%dpx; border-%s-style:solid; border-%s-color:rgb(%d,%d,%d);", side.name,
                     side.width, side.name, side.name, GetRValue(side.color), GetGValue(side.color),
                     GetBValue(side.color));
    }
    return style;
}

CString CHTMLRvObject::GetLinkTarget() const
{
    return EscapeAttribute(m_sLinkTarget);
}

CString CHTMLRvObject::GetImageTag()
{
    const CRect pixels = m_typeProperties.GetRect(u"Picture/Rect.Pixel");
    // The alternative text is the tooltip, else the identifier, else the file name, with the size
    // added when the file is written here.
    CString alt = m_typeProperties.GetString(u"Tooltip");
    if (alt.empty())
        alt = m_sIdentifier;

    CString name = m_sPictureFile;
    if (m_pPictureStream)
    {
        if (name.empty())
            name = m_exporter.GetPictureFileName(m_nType, nullptr, false).name;
        try
        {
            const CString path = m_exporter.GetExportPath() + name;
            const std::uint64_t size = WritePictureFile(*m_pPictureStream, m_exporter.GetPictureFilePath(path));
            // Reached only when the write succeeded. After a failure the file isn't listed as a
            // result, but the tag is still built, with the error text as its alternative.
            m_exporter.AddResultFile(path);
            if (alt.empty())
                alt = Format(u"%s (%lu Byte)", name, size);
        }
        catch (const CException& failure)
        {
            // The page goes on and its reader learns why the picture is missing; the export ends with the reason.
            alt = GetErrorMessage(failure);
            m_exporter.DoSetLastError(failure);
        }
        // A stream is read once; an object written again refers to its file.
        m_pPictureStream = nullptr;
        // Kept after a failure too, so a later call doesn't write again and refers to the same
        // name.
        m_sPictureFile = name;
    }
    else if (name.empty())
        return {};
    else if (alt.empty())
        alt = name;

    // Both edges count; an inverted rectangle has the same size.
    return Format(u"img src=\"%s\" width=\"%d\" height=\"%d\" alt=\"%s\"", EscapeAttribute(name),
                  std::abs(pixels.Width()) + 1, std::abs(pixels.Height()) + 1, m_exporter.EscapeReportAttribute(alt));
}

CString CHTMLRvObject::WritePicture()
{
    // The tag comes first because it decides the table's form: without a picture the table takes
    // the object's pixel size.
    const CString tag = GetImageTag();
    CString out;
    if (tag.empty())
        out = Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" width=\"%d\" height=\"%d\"", m_bFrame,
                     GetWidth(), GetHeight());
    else if (m_bCenterPicture)
        out = Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" height=\"100%%\"", m_bFrame);
    else
        out = Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\"", m_bFrame);
    if (m_bFrame)
        out += BorderColorAttribute(m_crFrame);
    if (m_bFill)
        out += BackgroundColorAttribute(m_crBackground);
    out += m_bCenterPicture ? u"><tr><td valign=\"middle\" align=\"center\">" : u"><tr><td>";

    if (!tag.empty())
    {
        // A link in the identifier wins over the action. The border of 0 keeps browsers from
        // framing a linked image.
        const CString action = m_typeProperties.GetString(u"Action");
        if (m_bIdentifierLink)
            AppendFormat(out, u"<a href=\"%s\"><%s border=\"0\"></a>", GetLinkTarget(), tag);
        else if (!action.empty())
            AppendFormat(out, u"<a href=\"%s\"><%s border=\"0\"></a>", EscapeAttribute(GetWebAddressTarget(action)),
                         tag);
        else
            out += Concat({u"<", tag, u">"});
    }
    out += u"</td></tr></table>";
    return out;
}

int GetHtmlFontSize(double points)
{
    constexpr int kSizes[] = {8, 10, 12, 14, 18, 24, 36};
    // Compares with the midpoint between neighbouring sizes, a tie going to the smaller one. 12
    // points fail at 9 and 11 and pass at 13, which gives 3; above 30 the loop runs out and gives
    // 7.
    for (std::size_t size = 1; size < std::size(kSizes); ++size)
    {
        if ((kSizes[size - 1] + kSizes[size]) / 2.0 >= points)
            return static_cast<int>(size);
    }
    return static_cast<int>(std::size(kSizes));
}

CString WriteTwoPartFormValue(CStringView type, CStringView checked, CStringView rest)
{
    // The first comma divides, so "size,1,5" gives the name "size" and the value "1,5". `checked`
    // enters the tag unescaped and must be ready markup or empty.
    const std::size_t comma = rest.find(u',');
    if (comma == CStringView::npos)
        return {};
    return Format(u"<input type=\"%s\" %s name=\"%s\" value=\"%s\">", type, checked,
                  EscapeAttribute(rest.substr(0, comma)), EscapeAttribute(rest.substr(comma + 1)));
}

bool HasFormPrefix(const CHTMLRvObject& object, bool formsOn, CStringView prefix)
{
    return formsOn && object.m_sIdentifier.starts_with(prefix);
}
