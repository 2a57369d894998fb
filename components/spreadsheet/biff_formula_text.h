// A BIFF8 formula's tokens as the text of the formula.
#pragma once

#include "platform/types.h"

#include <optional>

/// What a formula needs from the workbook's globals.
struct CFormulaContext
{
    std::vector<CString> sheetNames;
    std::vector<std::pair<int, int>> externSheets; ///< first and last sheet, -1 when not of this book
    std::vector<CString> names;
};

/// The formula's text, relative to the cell it belongs to; none for tokens that its text cannot be told from.
/// Throws CUnreadableBook for tokens that break off.
std::optional<std::string> RenderBiffFormula(const CFormulaContext& context, CByteView tokens, int row, int column);
