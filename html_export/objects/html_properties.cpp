/*
 * Translates engine codes and colours into HTML attributes. An unknown alignment code or an unset
 * colour yields an empty text, so the attribute is left out and the browser's default applies.
 */
#include "html_export/objects/html_properties.h"

#include "platform/format.h"

CHTMLPropAlignment::CHTMLPropAlignment(int engineAlignment)
{
    switch (engineAlignment)
    {
    case 0:
        m_sKind = u"left";
        break;
    case 2:
    case 4:
        m_sKind = u"right";
        break;
    case 6:
        m_sKind = u"center";
        break;
    default:
        break;
    }
}

CString CHTMLPropAlignment::ToString() const
{
    return m_sKind.empty() ? CString() : Format(u"align=\"%s\"", m_sKind);
}

CHTMLPropVAlignment::CHTMLPropVAlignment(int engineAlignment)
{
    switch (engineAlignment)
    {
    case 0:
        m_sKind = u"top";
        break;
    case 8:
        m_sKind = u"bottom";
        break;
    case 6:
        m_sKind = u"middle";
        break;
    case 24:
        m_sKind = u"baseline";
        break;
    default:
        break;
    }
}

CString CHTMLPropVAlignment::ToString() const
{
    return m_sKind.empty() ? CString() : Format(u"valign=\"%s\"", m_sKind);
}

CString CHTMLPropColor::ToString() const
{
    return ToString(u"color");
}

CString CHTMLPropColor::ToString(CStringView attribute) const
{
    if (!m_bSet)
        return {};
    // COLORREF holds red in its lowest byte, so 0x0000FF becomes "#ff0000".
    return Format(u"%s=\"#%02x%02x%02x\"", attribute, GetRValue(m_color), GetGValue(m_color), GetBValue(m_color));
}

CString BorderColorAttribute(COLORREF color)
{
    // "border" and "color" join into one attribute name, here and for "bg" below. The leading
    // blank lets callers append the result straight to an open tag.
    return u" border" + CHTMLPropColor(color).ToString();
}

CString BackgroundColorAttribute(COLORREF color)
{
    return u" bg" + CHTMLPropColor(color).ToString();
}
