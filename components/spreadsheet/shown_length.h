// How wide texts and numbers show in a spreadsheet program, for fitting columns to their contents.
#pragma once

#include "platform/types.h"

/// About as many characters as a spreadsheet program shows for the number in its number format: a date or time as
/// long as its pattern, a number with the decimals, thousands separators, percent sign and literal text of the
/// format's first section, and a minus sign. An empty or "General" format shows the number as "%g" writes it.
std::size_t GetShownNumberLength(double number, CStringView formatCode);

/// The characters of one line of text, counting those that East Asian scripts write twice as wide twice.
std::size_t GetShownTextLength(CStringView line);
