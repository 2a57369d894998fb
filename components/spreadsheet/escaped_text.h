// SpreadsheetML writes a character that XML cannot hold (a control character, U+FFFE, U+FFFF, half of a surrogate
// pair) as "_xHHHH_", its UTF-16 code in four hexadecimal digits.
// An underscore that would start such a sequence in a text of its own, or a shorter one that some readers take for
// one, is written "_x005F_", so that the text comes back as it was.
#pragma once

#include "platform/types.h"

CString EscapeSpreadsheetText(CStringView text);
CString UnescapeSpreadsheetText(CStringView text);
