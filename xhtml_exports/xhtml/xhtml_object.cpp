/*
 * Reads one report object's properties into a box, colours, frame sides and a link, and turns them
 * into CSS text and picture markup. The constructor does all the common reading, so the other
 * methods can rely on those members being filled. Lengths are held twice, as whole pixels at a
 * given resolution and as millimetres, and the CSS written here uses the millimetres. Both picture
 * entry points run through one method, which leaves its rule in the selector and block members and
 * has the exporter build the element. The free functions at the top hold no state, and the
 * exporter's markup code shares the link template helper.
 */
#include "xhtml_exports/xhtml/xhtml_object.h"

#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/web_addresses.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

namespace
{
constexpr CStringView kLinkMarker = u"/LINK:";
// Lengths named "scm" are thus micrometres, in line with the division by 1000 in ToMillimetres.
constexpr std::int64_t kMicrometresPerInch = 25400;
} // namespace

// A COLORREF keeps red in its lowest byte, the reverse of CSS order, so the value cannot be
// printed as one number: 0x0000FF is red and gives #ff0000.
CString CssColor(COLORREF color)
{
    return Format(u"#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}

// An unlisted value gives an empty string, so no declaration is written and the element keeps the
// alignment it inherits or has by default.
CString CssTextAlignment(int engineAlignment)
{
    switch (engineAlignment)
    {
    case 0:
        return u"text-align:left;";
    case 2:
    case 4:
        return u"text-align:right;";
    case 6:
        return u"text-align:center;";
    default:
        return {};
    }
}

CString CssVerticalAlignment(int engineAlignment)
{
    switch (engineAlignment)
    {
    case 0:
        return u"vertical-align:top;";
    case 8:
        return u"vertical-align:bottom;";
    case 6:
        return u"vertical-align:middle;";
    case 24:
        return u"vertical-align:baseline;";
    default:
        return {};
    }
}

double ToMillimetres(std::int64_t scm)
{
    // The division runs in float and is widened afterwards. The formats in use print one decimal:
    // 12345 becomes 12.345 and is written as 12.3.
    return static_cast<float>(scm) / 1000.0f;
}

CStringView GetLineStyleName(int lineType)
{
    return lineType == 1 ? u"dotted" : lineType == 2 ? u"dashed" : u"solid";
}

// Fills only the first slot and does so by cutting the string, not by formatting, so percent signs
// in the markup stay as they are. A template without a slot comes back alone, without the markup,
// so callers test for an empty template first.
CString ApplyLinkTemplate(CStringView linkTemplate, CStringView markup)
{
    const std::size_t slot = linkTemplate.find(u"%s");
    if (slot == CStringView::npos)
        return CString(linkTemplate);
    return Concat({linkTemplate.substr(0, slot), markup, linkTemplate.substr(slot + 2)});
}

// Copies the markup piece by piece, with `done` marking the end of what has been copied. Names are
// compared as whole tokens: replacing "b" by "c" turns class="a b ab" into class="a c ab".
CString ReplaceClassName(CStringView markup, CStringView name, CStringView replacement)
{
    constexpr CStringView kAttribute = u"class=\"";
    CString out;
    std::size_t done = 0;
    for (std::size_t at = markup.find(kAttribute); at != CStringView::npos; at = markup.find(kAttribute, done))
    {
        const std::size_t valueStart = at + kAttribute.size();
        const std::size_t valueEnd = markup.find(u'"', valueStart);
        // A value without a closing quote ends the search, and the append after the loop copies
        // the rest unchanged.
        if (valueEnd == CStringView::npos)
            break;
        // Text between tags has its angle brackets escaped, so an attribute is what follows an open "<".
        const std::size_t tagStart = markup.rfind(u'<', at);
        const std::size_t tagEnd = markup.rfind(u'>', at);
        if (tagStart == CStringView::npos || (tagEnd != CStringView::npos && tagEnd > tagStart))
        {
            out.append(markup.substr(done, valueEnd - done));
            done = valueEnd;
            continue;
        }
        out.append(markup.substr(done, valueStart - done));
        const CStringView value = markup.substr(valueStart, valueEnd - valueStart);
        bool first = true;
        for (const CStringView token : Split(value, u' '))
        {
            out.append(first ? u"" : u" ").append(token == name ? replacement : token);
            first = false;
        }
        done = valueEnd;
    }
    out.append(markup.substr(done));
    return out;
}

CXHTMLRvObject::CXHTMLRvObject(CExportTypeXHTML& exporter, const CPropertyNode& node, CString pictureFile,
                               bool pictureRect)
    : m_exporter(exporter), m_sPictureFile(std::move(pictureFile)), m_bPictureRect(pictureRect), m_properties(node)
{
    ReadCommonProperties();
}

// The two subsections are looked up on first use and then kept, so the returned reference stays
// good for as long as this object lives. Any other section means the object's own node.
const CPropertyNode& CXHTMLRvObject::GetSection(Section section) const
{
    switch (section)
    {
    case Section::Standard:
        if (!m_standard)
            m_standard.emplace(m_properties, kStandardProperties);
        return *m_standard;
    case Section::TypeDependent:
        if (!m_typeDependent)
            m_typeDependent.emplace(m_properties, kTypeDependentProperties);
        return *m_typeDependent;
    default:
        return m_properties;
    }
}

std::int64_t CXHTMLRvObject::ToPixels(std::int64_t scm, int resolution)
{
    // Multiplying before dividing keeps the precision; the 64-bit operand leaves room for the
    // product. The result is cut towards zero: at 96 per inch, 1000 micrometres are 96000 / 25400
    // = 3.78, hence 3.
    return resolution * scm / kMicrometresPerInch;
}

std::int64_t CXHTMLRvObject::ToPixels(std::int64_t scm) const
{
    return ToPixels(scm, m_exporter.GetResolution());
}

// Each edge is converted by itself, so boxes that share an edge in the report share it in pixels
// too. A width is then the difference of two cut values: edges 1000 and 2000 at 96 per inch give 3
// and 7, a width of 4, though 1000 alone converts to 3.
void CXHTMLRvObject::SetBox(const CRect& scm, int resolution)
{
    m_nLeft = ToPixels(scm.left, resolution);
    m_nTop = ToPixels(scm.top, resolution);
    m_nRight = ToPixels(scm.right, resolution);
    m_nBottom = ToPixels(scm.bottom, resolution);
    m_dLeft = ToMillimetres(scm.left);
    m_dTop = ToMillimetres(scm.top);
    m_dRight = ToMillimetres(scm.right);
    m_dBottom = ToMillimetres(scm.bottom);
}

void CXHTMLRvObject::ReadFrameSides(Section section, int resolution)
{
    // Most objects have no frame: its list is looked up once, each side's list once.
    const CPropertyNode frame(GetSection(section), u"Frame");
    const auto read = [&](CSide& side, LPCWSTR name)
    {
        const CPropertyNode list = frame.Exists() ? CPropertyNode(frame, name) : frame;
        // The default of -1 tells a missing width from a width of 0, so a side with width 0 still
        // counts as present. The pixel width can also be 0 for a present side: 200 micrometres at
        // 96 per inch are less than one pixel.
        side.present = list.GetInt(u"Width", -1) != -1;
        side.width = ToPixels(list.GetInt(u"Width.SCM"), resolution);
        side.color = list.GetColor(u"Color");
    };
    read(m_frameTop, u"Top");
    read(m_frameLeft, u"Left");
    read(m_frameRight, u"Right");
    read(m_frameBottom, u"Bottom");
}

// The order matters: the mark in the identifier decides whether the link property is read at the
// end, and the box must be set before the spacing is taken off it.
void CXHTMLRvObject::ReadCommonProperties()
{
    m_nType = GetInt(Section::Object, u"Type");
    m_sIdentifier = GetString(Section::Object, u"Identifier");
    if (const std::size_t link = m_sIdentifier.find(kLinkMarker); link != CString::npos)
    {
        m_bIdentifierLink = true;
        // The target has to be copied before the identifier is cut. "Logo /LINK:x" gives the
        // target "x" and the identifier "Logo".
        m_sLinkTarget = m_sIdentifier.substr(link + kLinkMarker.size());
        // Only the blanks before the mark go: the name itself stays as the report gives it.
        m_sIdentifier.resize(link);
        while (!m_sIdentifier.empty() && IsSpace(m_sIdentifier.back()))
            m_sIdentifier.pop_back();
    }

    if (m_bPictureRect)
    {
        // The picture's own rectangle, already in pixels.
        const CRect rect = GetRect(Section::TypeDependent, u"Picture/Rect.SCM");
        m_nLeft = rect.left, m_nTop = rect.top, m_nRight = rect.right, m_nBottom = rect.bottom;
        m_dLeft = ToMillimetres(rect.left);
        m_dTop = ToMillimetres(rect.top);
        m_dRight = ToMillimetres(rect.right);
        m_dBottom = ToMillimetres(rect.bottom);
    }
    else
    {
        CRect rect = GetRect(Section::TypeDependent, u"PaintRect.SCM");
        // The fallback needs both extents to be empty. A flat line has a height of 0 but a real
        // width, and keeps its paint rectangle.
        if (rect.Width() <= 0 && rect.Height() <= 0)
            rect = GetRect(Section::Standard, u"Rect.SCM");
        SetBox(rect, m_exporter.GetResolution());
    }

    m_crForeground = GetColor(Section::Standard, u"ColorFG");
    m_crBackground = GetColor(Section::TypeDependent, u"ColorBG", kWhite);
    ReadFrameSides(Section::TypeDependent, m_exporter.GetResolution());

    m_nSpacingTop = GetInt(Section::Standard, u"Frame/Top/Spacing.SCM");
    m_nSpacingLeft = GetInt(Section::Standard, u"Frame/Left/Spacing.SCM");
    m_nSpacingRight = GetInt(Section::Standard, u"Frame/Right/Spacing.SCM");
    m_nSpacingBottom = GetInt(Section::Standard, u"Frame/Bottom/Spacing.SCM");
    if (m_bPictureRect)
    {
        // Each edge moves by its own spacing, so with equal spacing on both sides the box shifts
        // but keeps its size: 10 to 60 mm with 1 mm each becomes 9 to 59.
        m_dLeft -= ToMillimetres(m_nSpacingLeft);
        m_dTop -= ToMillimetres(m_nSpacingTop);
        m_dRight -= ToMillimetres(m_nSpacingRight);
        m_dBottom -= ToMillimetres(m_nSpacingBottom);
    }
    else
    {
        // Left and top stay, and the far edges give up the spacing of both sides, as a CSS width
        // does not by default include padding. A box from 10 to 60 mm with spacings 1 and 2 ends
        // at 57, so its width is 47. The pixel edges still describe the full box.
        m_dRight -= ToMillimetres(m_nSpacingLeft + m_nSpacingRight);
        m_dBottom -= ToMillimetres(m_nSpacingTop + m_nSpacingBottom);
    }

    if (!m_bIdentifierLink)
        if (const CString url = GetString(Section::TypeDependent, u"Standard Properties/Link/URL"); !url.empty())
            m_sLinkTemplate = m_exporter.ConvertObjectHyperlinks(url);
}

CString
CXHTMLRvObject::FrameSideDeclarations(const std::function<CString(CStringView name, const CSide& side)>& declare) const
{
    CString declarations;
    // The pairs hold references to the frame members, so nothing is copied. This order fixes the
    // order of the declarations; absent sides never reach the callback.
    for (const auto& [name, side] : {std::pair<CStringView, const CSide&>{u"left", m_frameLeft},
                                     {u"right", m_frameRight},
                                     {u"top", m_frameTop},
                                     {u"bottom", m_frameBottom}})
    {
        if (!side.present)
            continue;
        if (!declarations.empty())
            declarations += u' ';
        declarations += declare(name, side);
    }
    return declarations;
}

// The block is left open: the caller adds further declarations and the closing brace. Width and
// height are parameters so that they may differ from the object's own box.
CString CXHTMLRvObject::PositionedBlock(double width, double height) const
{
    return Format(u"{position:absolute;left:%.1fmm;top:%.1fmm;width:%.1fmm;height:%.1fmm;", m_dLeft, m_dTop, width,
                  height);
}

// A selector occurs once in the list. Replacing a block keeps its old place, which matters because
// between CSS rules of equal weight the later one wins.
void CXHTMLRvObject::SetCssRule(CString selector, CString block)
{
    const auto found = std::ranges::find(m_listCssRules, selector, &std::pair<CString, CString>::first);
    if (found != m_listCssRules.end())
        found->second = std::move(block);
    else
        m_listCssRules.emplace_back(std::move(selector), std::move(block));
}

CString CXHTMLRvObject::MakePictureLinkTemplate() const
{
    // A link in the identifier rules out "Action" even when its target is empty; the picture then
    // gets no link.
    CString address = m_bIdentifierLink ? m_sLinkTarget : GetString(Section::TypeDependent, u"Action");
    if (address.empty())
        return {};
    return Format(u"<a href=\"%s\" target=\"_blank\">%%s</a>",
                  CExportTypeXHTML::EscapeAttribute(GetWebAddressTarget(address)));
}

CString CXHTMLRvObject::WritePositionedPicture()
{
    return WritePicture(false);
}

CString CXHTMLRvObject::WritePictureInCell()
{
    return WritePicture(true);
}

CString CXHTMLRvObject::WritePicture(bool inCell)
{
    CString alternative = GetString(Section::TypeDependent, u"Tooltip");
    if (alternative.empty())
        alternative = m_sIdentifier;
    // An attribute's value: a name or tooltip can neither end it nor add markup.
    alternative = m_exporter.EscapeReportAttribute(alternative);
    // The id is requested before the check for a picture file; moving it below could change the
    // ids that later objects get.
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::Image);
    const CString border = m_bFrame ? Format(u"border:1px solid %s;", CssColor(m_crFrame)) : CString();
    const CString background = m_bFill ? Format(u"background-color:%s;", CssColor(m_crBackground)) : CString();
    const CString linkTemplate = MakePictureLinkTemplate();
    if (m_sPictureFile.empty())
        return {};
    // The file name is the last choice after tooltip and identifier, and can only be used once a
    // file is known to exist.
    if (alternative.empty())
        alternative = CExportTypeXHTML::EscapeAttribute(GetFileNameFromPath(m_sPictureFile));

    const double width = GetWidthMM(), height = GetHeightMM();
    m_sCssSelector = u"#" + id;
    // Only the chosen branch is evaluated, so a picture in a cell takes no z-index from the
    // export's running count. The brace opened here is closed after the border and background are
    // added.
    m_sCssBlock = inCell ? Format(u"{width:%.1fmm;height:%.1fmm;background-repeat:no-repeat;", width, height)
                         : Format(u"{position:absolute;left:%.1fmm;top:%.1fmm;width:%.1fmm;height:%.1fmm;"
                                  u"background-repeat:no-repeat;z-index:%d;",
                                  m_dLeft, m_dTop, width, height, m_exporter.NextZIndex());
    m_sCssBlock += Concat({border, background, u"}"});

    // Within MHTML the pictures travel in the same file, so the address is a content id made from
    // the bare file name; otherwise the path is used as it stands.
    const CString source =
        m_exporter.IsMHTML() ? u"cid:" + GetFileNameFromPath(m_sPictureFile) : CString(m_sPictureFile);
    return m_exporter.WritePicture(linkTemplate, id, source, alternative, width, height, m_bPictureRect,
                                   GetSection(Section::TypeDependent));
}
