/*
 * Writes the DrawingML pieces that shapes and pictures are built from: placement, geometry, fill
 * and outline. WriteShapeProperties puts them together in the order that the schema demands, and
 * the smaller writers can also be called alone. Several take the name of their outer element from
 * the caller, so that the same content can stand under different parents.
 */
#include "components/export_assembly/drawing_markup.h"

namespace
{
// DrawingML counts angles in 60000ths of a degree, clockwise.
constexpr std::int64_t kDegree = 60000;
constexpr std::int64_t kFullTurn = 360 * kDegree;
/// DrawingML's linear gradients: 0 runs left to right, a quarter turn top to bottom.
constexpr std::int64_t kDownwards = 90 * kDegree;
} // namespace

// Turns two corners in any order into a box with a non-negative size, and keeps the direction as
// flips. From (100, 50) to (20, 80) gives x 20, y 50, width 80, height 30 and a horizontal flip
// only. Equal coordinates give a zero size and no flip.
CPlacement CPlacement::FromCorners(Emu x1, Emu y1, Emu x2, Emu y2)
{
    return {std::min(x1, x2), std::min(y1, y2), x1 < x2 ? x2 - x1 : x1 - x2, y1 < y2 ? y2 - y1 : y1 - y2, 0,
            x2 < x1,          y2 < y1};
}

// Gives left, top, right and bottom in that order. Rotation and flips of the box are not carried
// over to the lines.
std::array<CPlacement, 4> SideLinesOf(const CPlacement& placement)
{
    const Emu right = placement.x + placement.width, bottom = placement.y + placement.height;
    return {CPlacement::FromCorners(placement.x, placement.y, placement.x, bottom),
            CPlacement::FromCorners(placement.x, placement.y, right, placement.y),
            CPlacement::FromCorners(right, placement.y, right, bottom),
            CPlacement::FromCorners(placement.x, bottom, right, bottom)};
}

std::string_view VerticalTextOf(int rotation)
{
    // Brings negative angles and full turns into 0 to 359: -90 becomes 270 and gives "vert".
    // Angles other than the two quarter turns, 180 included, give an empty name.
    const int turn = (rotation % 360 + 360) % 360;
    return turn == 90 ? "vert270" : turn == 270 ? "vert" : "";
}

void WriteColor(CXmlWriter& xml, COLORREF color)
{
    xml.Element("a:srgbClr").Attribute("val", ToHexColor(color));
}

void WriteFill(CXmlWriter& xml, const CFill& fill)
{
    switch (fill.kind)
    {
    case CFill::Kind::None:
        xml.Element("a:noFill");
        break;
    case CFill::Kind::Solid:
    {
        auto solid = xml.Element("a:solidFill");
        WriteColor(xml, fill.color);
        break;
    }
    case CFill::Kind::Gradient:
    {
        auto gradient = xml.Element("a:gradFill");
        gradient.Attribute("rotWithShape", 1);
        {
            auto stops = xml.Element("a:gsLst");
            // Stop positions are in thousandths of a percent, so these are the two ends of the
            // gradient.
            for (const auto& [position, color] : {std::pair{0, fill.color}, std::pair{100000, fill.endColor}})
            {
                auto stop = xml.Element("a:gs");
                stop.Attribute("pos", position);
                WriteColor(xml, color);
            }
        }
        xml.Element("a:lin").Attribute("ang", fill.vertical ? kDownwards : 0).Attribute("scaled", 0);
        break;
    }
    }
}

void WriteOutline(CXmlWriter& xml, const COutline& outline, std::string_view element)
{
    auto line = xml.Element(element);
    if (!outline.IsVisible())
    {
        // An invisible outline is written as an explicit "no line" instead of being left out, so
        // that no default or style line takes its place.
        line.Attribute("w", 0);
        xml.Element("a:noFill");
        return;
    }
    // The cap is 1584 points at 12700 EMU each.
    line.Attribute("w", std::min<Emu>(outline.width, 20116800));
    WriteFill(xml, {CFill::Kind::Solid, outline.color});
    if (outline.dash != COutline::Dash::Solid)
        xml.Element("a:prstDash").Attribute("val", outline.dash == COutline::Dash::Dotted ? "sysDot" : "dash");
}

void WriteTransform(CXmlWriter& xml, const CPlacement& placement, std::string_view element)
{
    auto transform = xml.Element(element);
    // The placement turns counter-clockwise and DrawingML clockwise, hence the subtraction: 90
    // becomes 270 degrees, or 16200000, and -90 becomes 5400000. The outer remainders bring a full
    // turn to 0, for which no attribute is written.
    const std::int64_t rotation =
        ((kFullTurn - placement.rotation % 360 * kDegree) % kFullTurn + kFullTurn) % kFullTurn;
    if (rotation != 0)
        transform.Attribute("rot", rotation);
    // Attributes must all be set before a:off opens, since that ends the start tag.
    if (placement.flipH)
        transform.Attribute("flipH", 1);
    if (placement.flipV)
        transform.Attribute("flipV", 1);
    xml.Element("a:off").Attribute("x", placement.x).Attribute("y", placement.y);
    xml.Element("a:ext")
        .Attribute("cx", std::max<Emu>(0, placement.width))
        .Attribute("cy", std::max<Emu>(0, placement.height));
}

void WritePresetGeometry(CXmlWriter& xml, std::string_view preset)
{
    auto geometry = xml.Element("a:prstGeom");
    geometry.Attribute("prst", preset);
    // The empty list leaves the preset's adjustments at their defaults.
    xml.Element("a:avLst");
}

void WriteShapeProperties(CXmlWriter& xml, std::string_view element, const CPlacement& placement,
                          std::string_view preset, const CFill& fill, const COutline& outline)
{
    auto properties = xml.Element(element);
    WriteTransform(xml, placement);
    WritePresetGeometry(xml, preset);
    // A line encloses no area, so it gets an outline but no fill.
    if (preset != "line")
        WriteFill(xml, fill);
    WriteOutline(xml, outline);
}

void WritePictureFill(CXmlWriter& xml, std::string_view element, const std::string& relationshipId)
{
    auto fill = xml.Element(element);
    xml.Element("a:blip").Attribute("r:embed", relationshipId);
    // Held open so that a:fillRect lands inside it; without insets the picture is stretched over
    // the whole box, whatever its proportions.
    auto stretch = xml.Element("a:stretch");
    xml.Element("a:fillRect");
}
