#include "components/pdf_engine/pdf_links.h"

#include "platform/encoding.h"

#include <cairo.h>

#include <cstdio>

namespace
{
/// Whether a byte goes into the link as it is. Cairo writes the address into the PDF string as it gets it, where a
/// backslash or a parenthesis would be read as the string's own syntax; and a PDF address holds ASCII only.
bool StaysAsItIs(unsigned char byte)
{
    return byte > 0x20 && byte < 0x7F && byte != '\\' && byte != '(' && byte != ')';
}

/// The address in Cairo's attribute syntax, as an address of ASCII characters: every other byte of its UTF-8 form
/// percent-encoded, as an IRI becomes a URI.
std::string QuoteLinkTarget(CStringView address)
{
    const std::string target = ToUtf8(GetWebAddressTarget(address));
    std::string quoted = "'";
    for (const char c : target)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (StaysAsItIs(byte))
        {
            // Cairo's attribute syntax quotes with apostrophes and escapes them.
            if (c == '\'')
                quoted += '\\';
            quoted += c;
        }
        else
        {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            quoted += escape;
        }
    }
    return quoted + "'";
}
} // namespace

void TagLink(cairo_t* cr, const std::array<double, 4>& area, CStringView address)
{
    char rect[128];
    std::snprintf(rect, sizeof rect, " rect=[%.3f %.3f %.3f %.3f]", area[0], area[1], area[2] - area[0],
                  area[3] - area[1]);
    const std::string attributes = "uri=" + QuoteLinkTarget(address) + rect;
    cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(cr, CAIRO_TAG_LINK);
}

void AddLinkAreas(cairo_t* cr, CStringView text, std::span<const CWebAddress> addresses,
                  std::span<const double> advances, const CTextMetrics& metrics)
{
    for (const CWebAddress& address : addresses)
    {
        double start = 0, width = 0;
        for (std::size_t unit = 0; unit < address.start + address.length; ++unit)
            (unit < address.start ? start : width) += advances[unit];
        // Cairo takes a link's area in device space: the corners of the address's box, mapped there.
        double xs[4] = {start, start + width, start, start + width};
        double ys[4] = {-metrics.ascent, -metrics.ascent, metrics.descent, metrics.descent};
        for (int corner = 0; corner < 4; ++corner)
            cairo_user_to_device(cr, &xs[corner], &ys[corner]);
        const auto [left, right] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
        const auto [top, bottom] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
        TagLink(cr, {left, top, right, bottom}, text.substr(address.start, address.length));
    }
}
