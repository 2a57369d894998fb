// DrawingML, which presentations and documents share for shapes and pictures.
#pragma once

#include "components/export_assembly/content.h"
#include "components/open_xml/xml_writer.h"

#include <array>

namespace Namespace
{
inline constexpr std::string_view DrawingML = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view Picture = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr std::string_view Relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
} // namespace Namespace

/// Where a shape lies, in EMU.
struct CPlacement
{
    Emu x = 0, y = 0, width = 0, height = 0;
    int rotation = 0; ///< degrees counter-clockwise, as the engine turns texts
    bool flipH = false, flipV = false;

    /// From two corners in any order; a line keeps its direction in the flips.
    static CPlacement FromCorners(Emu x1, Emu y1, Emu x2, Emu y2);
};

/// The four sides of a placement as lines: left, top, right, bottom, as a record counts them.
std::array<CPlacement, 4> SideLinesOf(const CPlacement& placement);

/// A text turned by a quarter runs vertically in its box, which already has the turned text's shape: "vert270"
/// for 90 degrees, "vert" for 270; empty for other angles, which turn the box.
std::string_view VerticalTextOf(int rotation);

void WriteColor(CXmlWriter& xml, COLORREF color);
void WriteFill(CXmlWriter& xml, const CFill& fill);

/// "a:ln", or one of the borders of a table cell such as "a:lnL".
void WriteOutline(CXmlWriter& xml, const COutline& outline, std::string_view element = "a:ln");

/// "a:xfrm" with its offset and extent.
void WriteTransform(CXmlWriter& xml, const CPlacement& placement, std::string_view element = "a:xfrm");
void WritePresetGeometry(CXmlWriter& xml, std::string_view preset);

/// The shape properties of a plain shape: where, what form, how filled and outlined.
void WriteShapeProperties(CXmlWriter& xml, std::string_view element, const CPlacement& placement,
                          std::string_view preset, const CFill& fill, const COutline& outline);

/// "a:blip" stretched over the shape, in a fill element such as "pic:blipFill" or "a:blipFill".
void WritePictureFill(CXmlWriter& xml, std::string_view element, const std::string& relationshipId);
