#pragma once

#include "platform/types.h"

/// The formula of a cell that shares the formula of its anchor: its relative references move by the distance.
/// "A1*2" from B1 gives "A2*2" in B2; "$A$1" stays; whole columns ("SUM(F:G)") and whole rows ("SUM(6:7)") move
/// alike. References that would leave the sheet become "#REF!".
std::string MoveFormula(std::string_view formula, int rows, int columns, int maxRows, int maxColumns);
