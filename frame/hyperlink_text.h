// The engine marks the links in a report's texts as
//
//     <!--begin:hyperlink="address"-->link text<!--end:hyperlink-->
//
// Formats that cannot show a link show its text.
#pragma once

#include "platform/types.h"

/// The text with each complete marker taken out, in any letter case; an unfinished marker stays as it is.
CString RemoveHyperlinkMarkup(CStringView text);
