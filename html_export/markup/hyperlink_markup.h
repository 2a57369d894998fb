// The hyperlink markup that report texts may hold:
//
//     <!--begin:hyperlink="address"-->link text<!--end:hyperlink-->
//
// in any letter case, any number of times, across lines too. In text that is already HTML the angle brackets
// stand as "&lt;" and "&gt;".
#pragma once

#include "platform/types.h"

#include <functional>

struct CHyperlinkDelimiters
{
    CStringView open, close;
};

inline constexpr CHyperlinkDelimiters kTextDelimiters{u"<", u">"};
inline constexpr CHyperlinkDelimiters kHtmlDelimiters{u"&lt;", u"&gt;"};

/// Turns text into HTML; none for text that already is HTML.
using CTextEscaper = std::function<CString(CStringView)>;

/// Every marked link becomes "<a href="address">link text</a>"; an address without "://" or "mailto:" gets
/// "http://" in front. The text around and inside the links goes through `escape`. The address is made safe for
/// its attribute either way, and an unfinished marker stays text. Linear in the length of the text.
/// `anchorAttributes` follow the address in every anchor, as " target=\"_blank\"".
CString ConvertHyperlinkMarkup(CStringView text, const CHyperlinkDelimiters& delimiters, const CTextEscaper& escape,
                               CStringView anchorAttributes = {});
