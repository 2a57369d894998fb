#include "components/pdf_engine/pdf_links.h"

#include "platform/encoding.h"

#include <cairo.h>

#include <cstdio>

namespace
{
std::string QuoteLinkTarget(CStringView address)
{
    std::string target = ToUtf8(address);
    if (target.starts_with("www."))
        target.insert(0, "http://");
    // Cairo's attribute syntax quotes with apostrophes and escapes them and backslashes.
    std::string quoted = "'";
    for (const char c : target)
    {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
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
