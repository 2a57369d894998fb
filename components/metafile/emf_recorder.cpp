/*
 * Builds an enhanced metafile in one growing byte buffer, a record at a time. The constructor
 * writes the header with its totals at zero; after that a call such as LineTo opens a record,
 * appends its fields in little-endian order and closes it, which pads it, fills in its size and
 * counts it. The Create operations also hand out the object index that SelectObject later names.
 * Finish adds the end record, and only then are the file size, record count and handle count known
 * and written back into the header.
 */
#include "components/metafile/emf_recorder.h"

#include "components/metafile/emf_format.h"
#include "platform/little_endian.h"

namespace
{
// The bytes that the constructor appends, type and size included. Finish patches the header at
// fixed offsets, so a field added or moved there changes what those offsets hit.
constexpr std::size_t kHeaderSize = 108;
constexpr std::int32_t kUnitsPerMillimetre = 100;
} // namespace

CEmfRecorder::CEmfRecorder(std::int32_t width, std::int32_t height)
{
    // A side of 0 or less becomes 1, so the inclusive bounds below end at 0 at the lowest and
    // never at -1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The reference sheet is a whole number of millimetres, so that readers which only look at its size in
    // millimetres scale the pixels exactly.
    const std::int32_t millimetresX = (width + kUnitsPerMillimetre - 1) / kUnitsPerMillimetre;
    // Rounded up, so the sheet is never smaller than the picture: a height of 21050 gives 211 mm,
    // and a device height of 21100 pixels below.
    const std::int32_t millimetresY = (height + kUnitsPerMillimetre - 1) / kUnitsPerMillimetre;

    const std::size_t start = BeginRecord(Emr::Header);
    // Bounds in device pixels and frame in 1/100 mm are the same here: the whole picture, both ends included.
    AppendRect({0, 0, width - 1, height - 1});
    AppendRect({0, 0, width - 1, height - 1});
    AppendLittleEndian(m_bytes, kEmfSignature);
    AppendLittleEndian(m_bytes, kEmfVersion);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // file size, completed by Finish
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // records
    AppendLittleEndian<std::uint16_t>(m_bytes, 0); // handles
    AppendLittleEndian<std::uint16_t>(m_bytes, 0);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // no description
    AppendLittleEndian<std::uint32_t>(m_bytes, 0);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // no palette
    AppendLittleEndian(m_bytes, millimetresX * kUnitsPerMillimetre);
    AppendLittleEndian(m_bytes, millimetresY * kUnitsPerMillimetre);
    AppendLittleEndian(m_bytes, millimetresX);
    AppendLittleEndian(m_bytes, millimetresY);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // no pixel format
    AppendLittleEndian<std::uint32_t>(m_bytes, 0);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // not OpenGL
    // The sheet once more in micrometres, which has to agree with the millimetres above: 211 mm is
    // 211000.
    AppendLittleEndian(m_bytes, millimetresX * 1000);
    AppendLittleEndian(m_bytes, millimetresY * 1000);
    EndRecord(start);
}

// Opens a record with its size still 0 and answers its offset, not a pointer, since appending may
// move the buffer. The next record may begin only after EndRecord has closed this one, because the
// size is taken up to the buffer's end.
std::size_t CEmfRecorder::BeginRecord(std::uint32_t type)
{
    const std::size_t start = m_bytes.size();
    AppendLittleEndian(m_bytes, type);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0);
    return start;
}

// Closes the record opened at `start`. If it changes the mapping, m_mapping follows by applying
// the finished bytes, so that step comes after the size is written; the view from `start` to the
// buffer's end is then exactly this record.
void CEmfRecorder::EndRecord(std::size_t start)
{
    // Records start on multiples of four, so rounding the whole buffer rounds this record: a
    // comment of 5 bytes makes 8 + 4 + 5 = 17 and grows to 20 with zeros.
    m_bytes.resize((m_bytes.size() + 3) & ~std::size_t(3));
    WriteLittleEndian(m_bytes, start + 4, static_cast<std::uint32_t>(m_bytes.size() - start));
    // The header and the end record count too, since both close through here.
    ++m_nRecords;
    // The recorder's device has a pixel per 1/100 mm.
    if (const std::uint32_t type = ReadLittleEndian<std::uint32_t>(m_bytes, start); IsMappingRecord(type))
        m_mapping.Apply(CEmfRecord(type, CByteView(m_bytes).subspan(start), start),
                        {kUnitsPerMillimetre, kUnitsPerMillimetre});
}

void CEmfRecorder::AppendRect(const RECT& rect)
{
    for (const std::int32_t side : {rect.left, rect.top, rect.right, rect.bottom})
        AppendLittleEndian(m_bytes, side);
}

void CEmfRecorder::AddValueRecord(std::uint32_t type, std::uint32_t value)
{
    const std::size_t start = BeginRecord(type);
    AppendLittleEndian(m_bytes, value);
    EndRecord(start);
}

void CEmfRecorder::AddPairRecord(std::uint32_t type, std::int32_t x, std::int32_t y)
{
    const std::size_t start = BeginRecord(type);
    AppendLittleEndian(m_bytes, x);
    AppendLittleEndian(m_bytes, y);
    EndRecord(start);
}

void CEmfRecorder::SaveDC()
{
    EndRecord(BeginRecord(Emr::SaveDC));
}

void CEmfRecorder::RestoreDC()
{
    // A negative number counts back from the current state, so -1 is the one saved last; a
    // positive number would name a saved state by its absolute level.
    AddValueRecord(Emr::RestoreDC, static_cast<std::uint32_t>(-1));
}

void CEmfRecorder::IntersectClipRect(const RECT& rect)
{
    const std::size_t start = BeginRecord(Emr::IntersectClipRect);
    AppendRect(rect);
    EndRecord(start);
}

// Indices are handed out once and not reused. The count starts at 1, so three objects get 1, 2 and
// 3 and leave it at 4, the number of handles that Finish writes.
std::uint32_t CEmfRecorder::TakeHandle()
{
    return m_nHandles++;
}

std::uint32_t CEmfRecorder::CreatePen(std::uint32_t style, std::int32_t width, COLORREF color)
{
    const std::uint32_t handle = TakeHandle();
    const std::size_t start = BeginRecord(Emr::CreatePen);
    AppendLittleEndian(m_bytes, handle);
    AppendLittleEndian(m_bytes, style);
    AppendLittleEndian(m_bytes, width);
    // The format stores a pen's width as a point, of which only x counts; this is its y.
    AppendLittleEndian<std::int32_t>(m_bytes, 0);
    AppendLittleEndian(m_bytes, color);
    EndRecord(start);
    return handle;
}

std::uint32_t CEmfRecorder::CreateBrush(std::uint32_t style, COLORREF color, std::uint32_t hatch)
{
    const std::uint32_t handle = TakeHandle();
    const std::size_t start = BeginRecord(Emr::CreateBrushIndirect);
    AppendLittleEndian(m_bytes, handle);
    AppendLittleEndian(m_bytes, style);
    AppendLittleEndian(m_bytes, color);
    AppendLittleEndian(m_bytes, hatch);
    EndRecord(start);
    return handle;
}

std::uint32_t CEmfRecorder::CreateFont(const LOGFONT& font)
{
    constexpr std::size_t kFaceNameLength = 32;
    const std::uint32_t handle = TakeHandle();
    const std::size_t start = BeginRecord(Emr::ExtCreateFontIndirectW);
    AppendLittleEndian(m_bytes, handle);
    for (const std::int32_t field : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        AppendLittleEndian(m_bytes, field);
    for (const std::uint8_t field : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                                     font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
        m_bytes.push_back(field);
    // One unit stays free for the terminating zero: a name of 40 units is cut to 31. The rest is
    // filled with zeros, so the field takes 64 bytes whatever the name.
    const std::size_t length = std::min(font.lfFaceName.size(), kFaceNameLength - 1);
    for (std::size_t i = 0; i < kFaceNameLength; ++i)
        AppendLittleEndian<std::uint16_t>(m_bytes, i < length ? font.lfFaceName[i] : 0);
    EndRecord(start);
    return handle;
}

void CEmfRecorder::SelectObject(std::uint32_t handle)
{
    AddValueRecord(Emr::SelectObject, handle);
}

void CEmfRecorder::MoveTo(POINT point)
{
    const std::size_t start = BeginRecord(Emr::MoveToEx);
    AppendLittleEndian(m_bytes, point.x);
    AppendLittleEndian(m_bytes, point.y);
    EndRecord(start);
}

void CEmfRecorder::LineTo(POINT point)
{
    const std::size_t start = BeginRecord(Emr::LineTo);
    AppendLittleEndian(m_bytes, point.x);
    AppendLittleEndian(m_bytes, point.y);
    EndRecord(start);
}

void CEmfRecorder::AddBoxRecord(std::uint32_t type, const RECT& box)
{
    const std::size_t start = BeginRecord(type);
    AppendRect(box);
    EndRecord(start);
}

void CEmfRecorder::Rectangle(const RECT& box)
{
    AddBoxRecord(Emr::Rectangle, box);
}

void CEmfRecorder::Ellipse(const RECT& box)
{
    AddBoxRecord(Emr::Ellipse, box);
}

void CEmfRecorder::RoundRect(const RECT& box, std::int32_t cornerWidth, std::int32_t cornerHeight)
{
    const std::size_t start = BeginRecord(Emr::RoundRect);
    AppendRect(box);
    AppendLittleEndian(m_bytes, cornerWidth);
    AppendLittleEndian(m_bytes, cornerHeight);
    EndRecord(start);
}

// Writes bounds, point count and points, the layout that the three callers share. Without points
// nothing is recorded, as there is no first point to start the bounds from.
void CEmfRecorder::AddPolyRecord(std::uint32_t type, std::span<const POINT> points)
{
    if (points.empty())
        return;
    // Starts from the first point and not from zero, which would pull the origin into the box:
    // (10, 20) and (5, 40) give 5, 20, 10, 40. Bézier control points count as well, so the box may
    // be larger than the curve.
    RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT& point : points)
        box = {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
               std::max(box.bottom, point.y)};
    const std::size_t start = BeginRecord(type);
    AppendRect(box);
    AppendLittleEndian(m_bytes, static_cast<std::uint32_t>(points.size()));
    for (const POINT& point : points)
    {
        AppendLittleEndian(m_bytes, point.x);
        AppendLittleEndian(m_bytes, point.y);
    }
    EndRecord(start);
}

void CEmfRecorder::Polygon(std::span<const POINT> points)
{
    AddPolyRecord(Emr::Polygon, points);
}

void CEmfRecorder::Polyline(std::span<const POINT> points)
{
    AddPolyRecord(Emr::Polyline, points);
}

void CEmfRecorder::PolyBezier(std::span<const POINT> points)
{
    // GDI expects a start point and then three points per curve, so 4, 7, 10 and so on.
    AddPolyRecord(Emr::PolyBezier, points);
}

// The characters follow the fixed fields, and the advances follow the characters; both offsets
// count from the record's start. Advances are written only when there is one per UTF-16 unit;
// otherwise they are left out and their offset is 0.
void CEmfRecorder::ExtTextOut(POINT reference, std::uint32_t options, const RECT& rect, CStringView text,
                              std::span<const std::int32_t> advances)
{
    // Type, size, bounds, graphics mode, two scales, then the text's own fields.
    constexpr std::uint32_t kFixedSize = 76, kCompatibleGraphics = 1;
    const std::size_t start = BeginRecord(Emr::ExtTextOutW);
    AppendRect(rect);
    AppendLittleEndian(m_bytes, kCompatibleGraphics);
    AppendLittleEndian(m_bytes, 0.0f);
    AppendLittleEndian(m_bytes, 0.0f);
    AppendLittleEndian(m_bytes, reference.x);
    AppendLittleEndian(m_bytes, reference.y);
    const auto count = static_cast<std::uint32_t>(text.size());
    // Rounded up to four bytes to keep the advances aligned: 3 units make 6 bytes, padded to 8,
    // and the advances start at 76 + 8 = 84.
    const std::uint32_t textBytes = (count * 2 + 3) & ~3u;
    AppendLittleEndian(m_bytes, count);
    AppendLittleEndian(m_bytes, kFixedSize);
    // The rectangle follows in every record, so the option that denies it is cleared whatever the
    // caller passed.
    AppendLittleEndian(m_bytes, options & ~TextOption::NoRect);
    AppendRect(rect);
    AppendLittleEndian(m_bytes, advances.size() == text.size() ? kFixedSize + textBytes : 0);
    for (const char16_t unit : text)
        AppendLittleEndian<std::uint16_t>(m_bytes, unit);
    // Fills up to the offset given above. Without it, an odd number of units would put the
    // advances two bytes too early.
    m_bytes.resize(start + kFixedSize + textBytes);
    if (advances.size() == text.size())
    {
        for (const std::int32_t advance : advances)
            AppendLittleEndian(m_bytes, advance);
    }
    EndRecord(start);
}

// Splits the packed bitmap into its info part and its bits, since the record gives each an offset
// and a size of its own. Data shorter than an info header records nothing.
void CEmfRecorder::StretchDIBits(const RECT& target, CByteView dib, std::uint32_t rasterOp)
{
    constexpr std::uint32_t kFixedSize = 80, kInfoHeaderSize = 40;
    if (dib.size() < kInfoHeaderSize)
        return;
    const std::int32_t width = ReadLittleEndian<std::int32_t>(dib, 4);
    // A negative height marks rows stored from the top; the source extent needs the plain number,
    // while the copied header keeps its sign.
    const std::int32_t height = std::abs(ReadLittleEndian<std::int32_t>(dib, 8));
    const std::uint16_t bitCount = ReadLittleEndian<std::uint16_t>(dib, 14);
    const std::uint32_t usedColors = ReadLittleEndian<std::uint32_t>(dib, 32);
    // A count of 0 means the full table up to 8 bits per pixel and no table above: 8 bits give 256
    // entries and 40 + 1024 = 1064 bytes, 24 bits just the 40.
    const std::uint32_t colors = usedColors ? usedColors : bitCount <= 8 ? 1u << bitCount : 0;
    // Capped at the data's size, so that the split lies within it even when the table is cut
    // short; the bits are then empty.
    const auto infoSize = static_cast<std::uint32_t>(std::min<std::size_t>(kInfoHeaderSize + 4 * colors, dib.size()));

    const std::size_t start = BeginRecord(Emr::StretchDIBits);
    AppendRect(target);
    AppendLittleEndian(m_bytes, target.left);
    AppendLittleEndian(m_bytes, target.top);
    AppendLittleEndian<std::int32_t>(m_bytes, 0);
    AppendLittleEndian<std::int32_t>(m_bytes, 0);
    AppendLittleEndian(m_bytes, width);
    AppendLittleEndian(m_bytes, height);
    AppendLittleEndian(m_bytes, kFixedSize);
    AppendLittleEndian(m_bytes, infoSize);
    // Has to round just as the padding after the info part does, or the offset would miss the
    // bits.
    AppendLittleEndian(m_bytes, kFixedSize + ((infoSize + 3) & ~3u));
    AppendLittleEndian(m_bytes, static_cast<std::uint32_t>(dib.size() - infoSize));
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // colours are RGB values
    AppendLittleEndian(m_bytes, rasterOp);
    AppendLittleEndian(m_bytes, target.right - target.left);
    AppendLittleEndian(m_bytes, target.bottom - target.top);
    m_bytes.insert(m_bytes.end(), dib.begin(), dib.begin() + infoSize);
    m_bytes.resize((m_bytes.size() + 3) & ~std::size_t(3));
    m_bytes.insert(m_bytes.end(), dib.begin() + infoSize, dib.end());
    EndRecord(start);
}

// The stated length leaves out the padding that EndRecord adds, so a reader can recover exactly
// the bytes given.
void CEmfRecorder::GdiComment(CByteView data)
{
    const std::size_t start = BeginRecord(Emr::GdiComment);
    AppendLittleEndian(m_bytes, static_cast<std::uint32_t>(data.size()));
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    EndRecord(start);
}

// The address has neither a count nor a terminator: it runs to the end of the comment's stated
// length.
void CEmfRecorder::LinkComment(const RECT& area, CStringView address)
{
    CByteArray data;
    AppendLittleEndian(data, kLinkComment);
    for (const std::int32_t edge : {area.left, area.top, area.right, area.bottom})
        AppendLittleEndian(data, edge);
    for (const char16_t unit : address)
        AppendLittleEndian<std::uint16_t>(data, unit);
    GdiComment(data);
}

CByteArray CEmfRecorder::Finish()
{
    const std::size_t start = BeginRecord(Emr::Eof);
    AppendLittleEndian<std::uint32_t>(m_bytes, 0); // no palette
    // Where palette entries would start: after type, size, count and this offset, four bytes each.
    AppendLittleEndian<std::uint32_t>(m_bytes, 16);
    AppendLittleEndian<std::uint32_t>(m_bytes, 20); // the record's size again, as the format asks
    EndRecord(start);

    // Type, size, two rectangles, signature and version take 8 + 32 + 8 = 48 bytes, and the totals
    // follow them. Written after the end record so that they include it: with nothing drawn, 108 +
    // 20 = 128 bytes, 2 records and 1 handle.
    WriteLittleEndian(m_bytes, 48, static_cast<std::uint32_t>(m_bytes.size()));
    WriteLittleEndian(m_bytes, 52, m_nRecords);
    WriteLittleEndian(m_bytes, 56, static_cast<std::uint16_t>(m_nHandles));
    static_assert(kHeaderSize == 108);
    // A member is not moved by a plain return, which would copy the whole file.
    return std::move(m_bytes);
}
