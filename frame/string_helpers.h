// Text helpers of the exporters. The general ones are in platform/text.h and platform/paths.h.
#pragma once

#include "platform/page_names.h"

#include <optional>

/// Two upper-case hexadecimal digits per byte.
CString ToHexString(CByteView bytes);

/// The field at an index counted from 1, or nothing. A separator that ends the text belongs to the last field,
/// which then answers every later index too.
std::optional<CString> GetDelimitedField(CStringView text, int index, char16_t separator);

/// Puts a backslash before every backslash and brace.
void EscapeRTF(CString& text);

/// "None", "Header", "Body", "Footer", "GroupHeader", "GroupFooter", or "?".
CStringView GetLineTypeName(int lineType);
