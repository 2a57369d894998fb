// The numbers of the enhanced-metafile format that the recorder writes and the player reads.
#pragma once

#include <cstdint>

namespace Emr
{
// Record types, stored in the first four bytes of each record. HasEmfSignature accepts a file only
// if its first record has this type.
constexpr std::uint32_t Header = 1;
// The first point starts the curve and each further three add a segment, so 7 points make two
// segments. The variant ending in To starts at the current position instead, and 6 points make
// two.
constexpr std::uint32_t PolyBezier = 2;
constexpr std::uint32_t Polygon = 3;
constexpr std::uint32_t Polyline = 4;
constexpr std::uint32_t PolyBezierTo = 5;
constexpr std::uint32_t PolylineTo = 6;
constexpr std::uint32_t PolyPolyline = 7;
constexpr std::uint32_t PolyPolygon = 8;
// GDI heeds window and viewport extents only in the isotropic and anisotropic modes; the other
// modes fix the scale themselves.
constexpr std::uint32_t SetWindowExtEx = 9;
constexpr std::uint32_t SetWindowOrgEx = 10;
constexpr std::uint32_t SetViewportExtEx = 11;
constexpr std::uint32_t SetViewportOrgEx = 12;
constexpr std::uint32_t SetBrushOrgEx = 13;
// CEmfReader::Next returns this record and then stops, even if bytes follow.
constexpr std::uint32_t Eof = 14;
constexpr std::uint32_t SetPixelV = 15;
constexpr std::uint32_t SetMapMode = 17;
constexpr std::uint32_t SetBkMode = 18;
constexpr std::uint32_t SetPolyFillMode = 19;
constexpr std::uint32_t SetRop2 = 20;
constexpr std::uint32_t SetTextAlign = 22;
constexpr std::uint32_t SetTextColor = 24;
constexpr std::uint32_t SetBkColor = 25;
constexpr std::uint32_t OffsetClipRgn = 26;
constexpr std::uint32_t MoveToEx = 27;
constexpr std::uint32_t SetMetaRgn = 28;
constexpr std::uint32_t ExcludeClipRect = 29;
constexpr std::uint32_t IntersectClipRect = 30;
constexpr std::uint32_t ScaleViewportExtEx = 31;
constexpr std::uint32_t ScaleWindowExtEx = 32;
// Saved states form a stack. RestoreDC names one by a relative number, -1 being the latest, and
// discards those saved after it.
constexpr std::uint32_t SaveDC = 33;
constexpr std::uint32_t RestoreDC = 34;
constexpr std::uint32_t SetWorldTransform = 35;
constexpr std::uint32_t ModifyWorldTransform = 36;
// Objects are named by their index in the metafile's handle table, or by a stock object number
// with StockObject::Flag set.
constexpr std::uint32_t SelectObject = 37;
constexpr std::uint32_t CreatePen = 38;
constexpr std::uint32_t CreateBrushIndirect = 39;
constexpr std::uint32_t DeleteObject = 40;
constexpr std::uint32_t AngleArc = 41;
constexpr std::uint32_t Ellipse = 42;
constexpr std::uint32_t Rectangle = 43;
constexpr std::uint32_t RoundRect = 44;
constexpr std::uint32_t Arc = 45;
constexpr std::uint32_t Chord = 46;
constexpr std::uint32_t Pie = 47;
constexpr std::uint32_t SelectPalette = 48;
constexpr std::uint32_t CreatePalette = 49;
constexpr std::uint32_t SetPaletteEntries = 50;
constexpr std::uint32_t ResizePalette = 51;
constexpr std::uint32_t ExtFloodFill = 53;
constexpr std::uint32_t LineTo = 54;
constexpr std::uint32_t ArcTo = 55;
constexpr std::uint32_t PolyDraw = 56;
constexpr std::uint32_t SetArcDirection = 57;
constexpr std::uint32_t SetMiterLimit = 58;
// Drawing records between this and EndPath add to the path instead of painting. The fill, stroke
// and clip records then use the path up.
constexpr std::uint32_t BeginPath = 59;
constexpr std::uint32_t EndPath = 60;
constexpr std::uint32_t CloseFigure = 61;
constexpr std::uint32_t FillPath = 62;
constexpr std::uint32_t StrokeAndFillPath = 63;
constexpr std::uint32_t StrokePath = 64;
constexpr std::uint32_t FlattenPath = 65;
constexpr std::uint32_t WidenPath = 66;
constexpr std::uint32_t SelectClipPath = 67;
constexpr std::uint32_t AbortPath = 68;
// Carries private data that a player may skip; the identifiers for EMF+ records and links below
// are stored in such comments.
constexpr std::uint32_t GdiComment = 70;
constexpr std::uint32_t FillRgn = 71;
constexpr std::uint32_t FrameRgn = 72;
constexpr std::uint32_t InvertRgn = 73;
constexpr std::uint32_t PaintRgn = 74;
constexpr std::uint32_t ExtSelectClipRgn = 75;
constexpr std::uint32_t BitBlt = 76;
constexpr std::uint32_t StretchBlt = 77;
constexpr std::uint32_t MaskBlt = 78;
constexpr std::uint32_t PlgBlt = 79;
constexpr std::uint32_t SetDIBitsToDevice = 80;
constexpr std::uint32_t StretchDIBits = 81;
constexpr std::uint32_t ExtCreateFontIndirectW = 82;
constexpr std::uint32_t ExtTextOutA = 83;
constexpr std::uint32_t ExtTextOutW = 84;
// The types ending in 16 match their namesakes above but store each coordinate in 16 bits, so a
// point takes 4 bytes instead of 8.
constexpr std::uint32_t PolyBezier16 = 85;
constexpr std::uint32_t Polygon16 = 86;
constexpr std::uint32_t Polyline16 = 87;
constexpr std::uint32_t PolyBezierTo16 = 88;
constexpr std::uint32_t PolylineTo16 = 89;
constexpr std::uint32_t PolyPolyline16 = 90;
constexpr std::uint32_t PolyPolygon16 = 91;
constexpr std::uint32_t PolyDraw16 = 92;
constexpr std::uint32_t CreateMonoBrush = 93;
constexpr std::uint32_t CreateDIBPatternBrushPt = 94;
constexpr std::uint32_t ExtCreatePen = 95;
constexpr std::uint32_t SmallTextOut = 108;
constexpr std::uint32_t CreateColorSpace = 99;
constexpr std::uint32_t SetColorSpace = 100;
constexpr std::uint32_t DeleteColorSpace = 101;
// The source colours are already multiplied by their alpha when the source has its own, the case
// for which DecodeDib has isPremultiplied.
constexpr std::uint32_t AlphaBlend = 114;
constexpr std::uint32_t TransparentBlt = 116;
constexpr std::uint32_t GradientFill = 118;
constexpr std::uint32_t SetTextJustification = 120;
constexpr std::uint32_t CreateColorSpaceW = 122;
} // namespace Emr

/// The header's signature, " EMF".
constexpr std::uint32_t kEmfSignature = 0x464D4520;
// The value of the header's version field. HasEmfSignature recognises a metafile by its record
// type and signature alone.
constexpr std::uint32_t kEmfVersion = 0x10000;

/// A comment that starts with this identifier holds EMF+ records, which the ordinary records repeat.
constexpr std::uint32_t kEmfPlusComment = 0x2B464D45;

/// A comment that makes an area of the page a hyperlink: this identifier, the area in logical units (left, top,
/// right, bottom, 32 bits each), then the address in UTF-16 up to the comment's end. Readers that do not know it
/// skip it, as they skip any comment.
constexpr std::uint32_t kLinkComment = 0x4B4E4C52;
// Four bytes of identifier and four coordinates of four bytes each: 4 + 4 * 4 = 20. The address
// begins at this distance from the identifier.
constexpr std::size_t kLinkCommentHeader = 20;

namespace MapMode
{
// One logical unit is one pixel and y grows downwards. CDeviceMapping starts in this mode.
constexpr int Text = 1;
constexpr int LoMetric = 2;
constexpr int HiMetric = 3;
constexpr int LoEnglish = 4;
constexpr int HiEnglish = 5;
constexpr int Twips = 6;
// Both axes keep the same physical scale, so the viewport may have to shrink on one axis. The
// anisotropic mode scales each axis on its own.
constexpr int Isotropic = 7;
constexpr int Anisotropic = 8;
} // namespace MapMode

namespace StockObject
{
// Set in an object index to mark a stock object, which needs no creation record: 0x80000005
// selects the null brush.
constexpr std::uint32_t Flag = 0x80000000;
constexpr std::uint32_t WhiteBrush = 0;
constexpr std::uint32_t LightGrayBrush = 1;
constexpr std::uint32_t GrayBrush = 2;
constexpr std::uint32_t DarkGrayBrush = 3;
constexpr std::uint32_t BlackBrush = 4;
constexpr std::uint32_t NullBrush = 5;
constexpr std::uint32_t WhitePen = 6;
constexpr std::uint32_t BlackPen = 7;
constexpr std::uint32_t NullPen = 8;
constexpr std::uint32_t SystemFont = 13;
constexpr std::uint32_t DCBrush = 18;
constexpr std::uint32_t DCPen = 19;
} // namespace StockObject

namespace PenStyle
{
constexpr std::uint32_t Solid = 0;
constexpr std::uint32_t Dash = 1;
constexpr std::uint32_t Dot = 2;
constexpr std::uint32_t DashDot = 3;
constexpr std::uint32_t DashDotDot = 4;
constexpr std::uint32_t Null = 5;
constexpr std::uint32_t InsideFrame = 6;
constexpr std::uint32_t UserStyle = 7;
constexpr std::uint32_t Alternate = 8;
// A pen style packs line style, end cap, join and type into one number, and each must be masked
// out before it is compared. 0x12201 is a geometric dashed pen with flat caps and mitred joins.
// Round caps and joins have the value 0.
constexpr std::uint32_t StyleMask = 0xF;
constexpr std::uint32_t EndCapSquare = 0x100;
constexpr std::uint32_t EndCapFlat = 0x200;
constexpr std::uint32_t EndCapMask = 0xF00;
constexpr std::uint32_t JoinBevel = 0x1000;
constexpr std::uint32_t JoinMiter = 0x2000;
constexpr std::uint32_t JoinMask = 0xF000;
constexpr std::uint32_t Geometric = 0x10000;
} // namespace PenStyle

namespace BrushStyle
{
constexpr std::uint32_t Solid = 0;
constexpr std::uint32_t Null = 1;
constexpr std::uint32_t Hatched = 2;
constexpr std::uint32_t Pattern = 3;
constexpr std::uint32_t DIBPattern = 5;
constexpr std::uint32_t DIBPatternPt = 6;
} // namespace BrushStyle

namespace TextAlign
{
constexpr std::uint32_t UpdateCP = 1;
constexpr std::uint32_t Right = 2;
// Contains the bit of Right, so alignment must be compared under HorizontalMask, not tested bit by
// bit. Left is 0.
constexpr std::uint32_t Center = 6;
constexpr std::uint32_t HorizontalMask = 6;
constexpr std::uint32_t Bottom = 8;
// Contains the bit of Bottom, so it too needs its mask. 30 is Center with Baseline, and top
// alignment is 0.
constexpr std::uint32_t Baseline = 24;
constexpr std::uint32_t VerticalMask = 24;
} // namespace TextAlign

namespace TextOption
{
// These are independent bits and may be combined.
constexpr std::uint32_t Opaque = 0x2;
constexpr std::uint32_t Clipped = 0x4;
constexpr std::uint32_t GlyphIndex = 0x10;
constexpr std::uint32_t NoRect = 0x100;
constexpr std::uint32_t PositionsY = 0x2000;
} // namespace TextOption

constexpr int kTransparentBackground = 1;
// An opaque background also fills the gaps of hatched brushes and styled cosmetic pens, not only
// the area behind text.
constexpr int kOpaqueBackground = 2;
// Alternate filling paints where a ray crosses the outline an odd number of times; winding filling
// paints where the signed crossings do not cancel out.
constexpr int kAlternateFill = 1;
constexpr int kWindingFill = 2;

namespace RegionMode
{
constexpr std::uint32_t And = 1;
constexpr std::uint32_t Or = 2;
constexpr std::uint32_t Xor = 3;
constexpr std::uint32_t Diff = 4;
// Replaces the clip region, while the other modes combine the new region with the current one.
constexpr std::uint32_t Copy = 5;
} // namespace RegionMode

namespace RasterOp
{
// Bits 16 to 23 are a truth table over pattern 0xF0, source 0xCC and destination 0xAA. Pattern AND
// source, for example, has 0xF0 & 0xCC = 0xC0 there. PatCopy, Blackness and Whiteness need no
// source bitmap.
constexpr std::uint32_t SrcCopy = 0x00CC0020;
constexpr std::uint32_t PatCopy = 0x00F00021;
constexpr std::uint32_t Blackness = 0x00000042;
constexpr std::uint32_t Whiteness = 0x00FF0062;
constexpr std::uint32_t DstCopy = 0x00AA0029; ///< leaves the page as it is
} // namespace RasterOp

namespace DibCompression
{
constexpr std::uint32_t RGB = 0;
// DecodeRunLengths accepts this only at 8 bits a pixel, and RLE4 only at 4.
constexpr std::uint32_t RLE8 = 1;
constexpr std::uint32_t RLE4 = 2;
constexpr std::uint32_t BitFields = 3;
constexpr std::uint32_t Jpeg = 4;
constexpr std::uint32_t Png = 5;
} // namespace DibCompression
