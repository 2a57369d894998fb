// The markup that the XHTML objects ask their exporter for: escaped text, links, and picture elements.
#include "frame/regexp.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/markup/hyperlink_markup.h"
#include "html_export/markup/text_codes.h"
#include "platform/text.h"
#include "platform/web_addresses.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"
#include "xhtml_exports/xhtml/xhtml_object.h"

#include <cmath>

// The leading :: picks the shared function; the bare name would find this member and hide it.
// Leading blanks are kept, since HTML otherwise collapses them.
CString CExportTypeXHTML::EscapeHtml(CStringView text) const
{
    return ::EscapeHtml(text, GetHtml401EntityTable(), GetTextCodes(*this),
                        {.lineBreak = u"<br />", .keepsLeadingBlank = true});
}

CString CExportTypeXHTML::EscapeAttribute(CStringView text)
{
    return ::EscapeAttribute(text);
}

CString CExportTypeXHTML::EscapeReportAttribute(CStringView text) const
{
    return ::EscapeAttribute(text, GetTextCodes(*this));
}

CRTFOwner CExportTypeXHTML::GetRTFOwner(std::int64_t widthPixels) const
{
    return {.family = CRTFOwner::Family::XHTML,
            .widthPixels = widthPixels,
            .resolution = GetResolution(),
            .percentaged = m_options.GetInt(Key::LayouterPercentaged) != 0,
            .defaultFontFace = GetDefaultFont().font.lfFaceName,
            .defaultColor = GetDefaultFont().color,
            .codes = GetTextCodes(*this)};
}

CString CExportTypeXHTML::ConvertObjectHyperlinks(CStringView url) const
{
    // Both groups are lazy, so a match ends at the first closing mark and does not run on into a
    // second link. The pattern is static and so built once, on the first call.
    static const CRegExp kMarkedLink(u"<!--begin:hyperlink=\"(.*?)\"-->(.*?)<!--end:hyperlink-->", CRegExp::Caseless);
    CStringList groups;
    if (kMarkedLink.Match(url, &groups))
    {
        // The pattern takes one pair of quotes itself. When the address was quoted once more, as
        // in hyperlink=""x""-->, group 1 is "x" with its quotes, and they must go before the
        // address is put into href.
        CStringView address = groups[1];
        if (address.starts_with(u'"'))
            address.remove_prefix(1);
        if (address.ends_with(u'"'))
            address.remove_suffix(1);
        // Format turns the doubled percent into a plain %s, the slot that ApplyLinkTemplate fills
        // later. The link's own text serves only as the title here, because the object's markup
        // becomes the visible content.
        return Format(u"<a href=\"%s\" title=\"%s\">%%s</a>", EscapeAttribute(GetWebAddressTarget(address)),
                      EscapeReportAttribute(groups[2]));
    }
    if (IsWebAddress(url))
        return Format(u"<a href=\"%s\">%%s</a>", EscapeAttribute(GetWebAddressTarget(url)));
    // Text that is no address gives no link; the object stays as it is.
    return {};
}

CString CExportTypeXHTML::ConvertHyperlinks(CStringView text) const
{
    return ConvertHyperlinkMarkup(text, true);
}

CString CExportTypeXHTML::ConvertHyperlinkMarkup(CStringView text, bool escaping) const
{
    // One flag picks both the delimiters and the escaper, and the two must stay in step: markup
    // passed through the escaper would show its tags as text. The null escaper leaves the
    // surrounding text as it is.
    const CTextEscaper escape = [this](CStringView part) { return EscapeHtml(part); };
    return ::ConvertHyperlinkMarkup(text, escaping ? kTextDelimiters : kHtmlDelimiters, escaping ? escape : nullptr,
                                    u" target=\"_blank\"");
}

CString CExportTypeXHTML::GetBackgroundPosition(int alignmentMode)
{
    // The table starts at mode 2, so mode 3 reads index 1, "left bottom", and mode 9 reads the
    // last entry, "bottom". Modes 0 and 10 upwards fall back to the centre.
    constexpr CStringView kPositions[] = {u"left top", u"left bottom", u"right top", u"right bottom",
                                          u"left",     u"right",       u"top",       u"bottom"};
    // Tiling is a different property, not a position. WritePicture passes just the low four bits,
    // so a mode of 0x81 arrives here as 1, and this declaration then overrules the no-repeat
    // written before it.
    if (alignmentMode == 1)
        return u"background-repeat: repeat;";
    const bool named = alignmentMode >= 2 && alignmentMode <= 9;
    return Concat({u"background-position: ", named ? kPositions[alignmentMode - 2] : u"center"});
}

namespace
{
/// A picture's address inside url('...') in a style attribute.
CString CssUrl(CStringView source)
{
    // Two layers of escaping, innermost first: the browser undoes the attribute's escaping before
    // it parses the CSS. An apostrophe becomes \27 with a blank that ends the hex digits, so that
    // a following "a" is not read as part of the number. Control characters are dropped.
    CString quoted;
    for (const char16_t unit : source)
    {
        if (unit == u'\'' || unit == u'\\' || unit == u'(' || unit == u')')
            quoted += Format(u"\\%x ", static_cast<int>(unit));
        else if (unit >= u' ')
            quoted += unit;
    }
    return EscapeAttribute(quoted);
}
} // namespace

CString CExportTypeXHTML::WritePicture(CStringView wrapperFormat, CStringView id, CStringView source,
                                       CStringView alternative, double widthMM, double heightMM, bool pixels,
                                       const CPropertyNode& picture)
{
    const CString address = EscapeAttribute(source);
    // A link takes precedence over `pixels`, so a linked picture is sized in millimetres.
    // `alternative` goes in unchanged in each branch that uses it, so the caller must have escaped
    // it already; `source` is escaped here.
    if (!wrapperFormat.empty())
    {
        const CString image = Format(u"<img src=\"%s\" alt=\"%s\" title=\"\" style=\"width:%.1fmm;height:%.1fmm;\" />",
                                     address, alternative, widthMM, heightMM);
        return Format(u"<div id=\"%s\" style=\"line-height: 0 !important;\">%s</div>", id,
                      ApplyLinkTemplate(wrapperFormat, image));
    }
    if (pixels)
    {
        const CRect rect = picture.GetRect(u"Picture/Rect.Pixel");
        // Without a resolution the picture keeps its own pixels.
        const double resolution = picture.GetInt(u"Picture/Resolution");
        // CSS counts 96 pixels to the inch. At a resolution of 192 the scale is 0.5, and a width
        // of 101 gives 50.5, rounded up to 51 so that no part of a pixel is lost.
        const double scale = resolution > 0 ? 96 / resolution : 1;
        const auto width = static_cast<std::int64_t>(std::ceil(static_cast<double>(rect.Width()) * scale));
        const auto height = static_cast<std::int64_t>(std::ceil(static_cast<double>(rect.Height()) * scale));
        const CStringView centred =
            Contains(picture.GetString(u"Picture/Orientation"), u"Center") ? u"display:block;margin: 0 auto;" : u"";
        return Format(u"<div id=\"%s\" style=\"line-height: 0 !important;\"><img src=\"%s\" alt=\"%s\" title=\"\" "
                      u"style=\"width:%dpx;height:%dpx;%s\" /></div>",
                      id, address, alternative, width, height, centred);
    }
    const int mode = picture.GetInt(u"Picture/AlignmentMode", 1);
    // Exactly 1, with no higher bits set, stretches an img element to the box. Other modes draw
    // the picture as the background of an empty div, where `alternative` has no place.
    if (mode == 1)
        return Format(u"<div id=\"%s\" style=\"line-height: 0 !important;\"><img src=\"%s\" alt=\"%s\" title=\"\" "
                      u"style=\"width:%.1fmm;height:%.1fmm;\" /></div>",
                      id, address, alternative, widthMM, heightMM);
    CStringView size;
    // A size is set only with bit 0x100 on and 0x80 off: 0x103 scales the picture and puts it at
    // "left bottom", while 0x183 leaves its size alone. The comparison is exact, so only a
    // perfectly square box reaches the last two choices.
    if ((mode & 0x80) == 0 && (mode & 0x100) != 0)
        size = widthMM != heightMM         ? u"background-size: contain;background-repeat:no-repeat"
               : Contains(source, u".svg") ? u"background-size: contain;"
                                           : u"background-size: cover;";
    // CssUrl gets the raw source, not `address`: it escapes for the attribute itself, and a second
    // pass would spoil the URL.
    return Format(u"<div id=\"%s\" style=\"line-height: 0 !important; background-image: url('%s'); "
                  u"background-repeat:no-repeat; %s; %s; width:%.1fmm;height:%.1fmm;\"></div>",
                  id, CssUrl(source), GetBackgroundPosition(mode & 0xF), size, widthMM, heightMM);
}
