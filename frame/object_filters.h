// The tests with which exporters pass over report objects that have nothing to show.
#pragma once

#include "frame/property_list.h"

/// A rectangle that is neither filled nor framed is invisible.
bool IsFilledOrFramed(const CPropertyNode& rectangle);

/// The object paints an area; one without "PaintRect.SCM" counts as painting one.
bool HasPaintArea(const CPropertyNode& object);

/// The line runs horizontally or vertically.
bool IsStraightLine(const CPropertyNode& line);
