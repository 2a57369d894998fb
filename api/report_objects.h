// The numbers and names with which the engine describes report objects, and an exporter asks for them.
#pragma once

#include "platform/types.h"

/// An object's "Type", and the low byte of a delivery request.
namespace ObjectType
{
constexpr int None = -1;
constexpr int Text = 1;
constexpr int Rectangle = 2;
constexpr int Line = 3;
constexpr int Barcode = 4;
constexpr int Drawing = 5;
constexpr int Table = 6;
constexpr int Ellipse = 8;
constexpr int RTF = 10;
constexpr int Extension = 11; ///< named by its "Subtype"

// Only in requests.
constexpr int TableRequest = 253;
constexpr int Preview = 254;
constexpr int Page = 255;
} // namespace ObjectType

namespace Subtype
{
inline constexpr CStringView Crosstab = u"RVCrosstab";
inline constexpr CStringView Chart = u"RVChart";
inline constexpr CStringView Gauge = u"RVGauge";
inline constexpr CStringView HTML = u"RvHTMLObject";
} // namespace Subtype

/// The question of IRvXExport::GetVerbosity.
namespace Request
{
constexpr int InCell = 0x100;

constexpr int TypeOf(int request)
{
    return request & 0xFF;
}
constexpr bool IsInCell(int request)
{
    return (request & InCell) != 0;
}
} // namespace Request

/// Its answer, which comes back on each object as "Standard Properties/Verbosity".
namespace Delivery
{
constexpr int None = 0;

// Picture codes.
constexpr int Bitmap = 2; ///< a packed device-independent bitmap, without a file header
constexpr int JPEG = 3;
constexpr int EnhancedMetafile = 5;
constexpr int WindowsMetafile = 6;
constexpr int PreviewFile = 8; ///< no pages: the engine writes them into the file "Export.PreviewFile"
constexpr int PNG = 9;

constexpr int AsObject = 0x100;
constexpr int AsText = 0x200;

constexpr int Embedded = 0x1000;    ///< a picture that goes into the page picture
constexpr int Transparent = 0x2000; ///< a picture without a background

constexpr int PictureOf(int code)
{
    return code & 0xF;
}
constexpr int ContentOf(int code)
{
    return code & 0xF00;
}
} // namespace Delivery

/// A table line's "InternalType/LineType".
namespace LineType
{
constexpr int None = -1;
constexpr int Header = 0;
constexpr int Body = 1;
constexpr int Footer = 2;
constexpr int GroupHeader = 3;
constexpr int GroupFooter = 4;
} // namespace LineType

/// The two sections of every description.
constexpr LPCWSTR kStandardProperties = u"Standard Properties";
constexpr LPCWSTR kTypeDependentProperties = u"Type Dependent Properties";

/// Lengths whose name ends in ".SCM" are in 1/1000 mm.
constexpr std::int64_t kScmPerInch = 25400;
constexpr std::int64_t kTwipsPerInch = 1440;
