#pragma once

#include "platform/types.h"

/// Whether the report's text of a number reads as one, with the report's separators: the thousands separator only
/// in its places, the decimal separator becoming ".". Strictly, the whole text has to be the number; leniently, as
/// much of it as can be read from the front, after dropping what cannot.
bool ParseNumericText(CStringView text, double& value, CStringView decimalSeparator, CStringView thousandsSeparator,
                      bool lenient);

/// The number at the start of a text in the C library's manner, and whether nothing but blanks follows it.
bool ReadWholeNumber(const std::string& text, double& value);
