/*
 * Answers yes-or-no questions about a report object from the properties in its description.
 */
#include "frame/object_filters.h"

bool IsFilledOrFramed(const CPropertyNode& rectangle)
{
    return rectangle.GetBool(u"Type Dependent Properties/bFill") ||
           rectangle.GetBool(u"Type Dependent Properties/bFrame");
}

bool HasPaintArea(const CPropertyNode& object)
{
    return object.GetRect(u"Type Dependent Properties/PaintRect.SCM", {0, 0, 1, 1}).HasArea();
}

bool IsStraightLine(const CPropertyNode& line)
{
    const CPoint start = line.GetPoint(u"Type Dependent Properties/Start");
    const CPoint end = line.GetPoint(u"Type Dependent Properties/End");
    // Compared exactly: (0,0) to (500,0) is straight, (0,0) to (500,1) is not; a line of no length
    // is.
    return start.x == end.x || start.y == end.y;
}
