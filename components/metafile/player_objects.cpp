// Pens, brushes and fonts: creating, selecting and deleting them.
#include "components/metafile/dib.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

namespace
{
// Table slots and the current selection hold the same immutable object through shared ownership.
// Replacing or emptying a slot therefore never alters or frees an object that is still selected.
std::shared_ptr<const CGdiObject> Share(CGdiObject object)
{
    return std::make_shared<const CGdiObject>(std::move(object));
}

/// A brush's pattern bitmap, from the record's own offsets.
std::shared_ptr<const CMetaImage> ReadPattern(const CEmfRecord& record)
{
    // Two offset and size pairs: the bitmap header at 16 and 20, its pixels at 24 and 28. If
    // DecodeDib can't read them the result is null, which callers have to accept.
    const CByteView info = record.Span(record.U32(16), record.U32(20));
    const CByteView bits = record.Span(record.U32(24), record.U32(28));
    std::optional<CMetaImage> image = DecodeDib(info, bits);
    return image ? std::make_shared<const CMetaImage>(std::move(*image)) : nullptr;
}
} // namespace

// Expects the index with the stock flag already removed, and builds a new object on each call. An
// unknown index gives null. ChooseRunFont dereferences Stock(13) unchecked when no font is
// selected, so 13 must go on yielding a font.
std::shared_ptr<const CGdiObject> CPlayback::Stock(std::uint32_t index) const
{
    const auto brush = [](std::uint32_t style, COLORREF color) { return Share(CGdiBrush{style, color}); };
    const auto pen = [](std::uint32_t style, COLORREF color) { return Share(CGdiPen{style, 0, color}); };
    switch (index)
    {
    case StockObject::WhiteBrush:
    case StockObject::DCBrush:
        return brush(BrushStyle::Solid, kWhite);
    case StockObject::LightGrayBrush:
        return brush(BrushStyle::Solid, RGB(192, 192, 192));
    case StockObject::GrayBrush:
        return brush(BrushStyle::Solid, RGB(128, 128, 128));
    case StockObject::DarkGrayBrush:
        return brush(BrushStyle::Solid, RGB(64, 64, 64));
    case StockObject::BlackBrush:
        return brush(BrushStyle::Solid, kBlack);
    case StockObject::NullBrush:
        return brush(BrushStyle::Null, kBlack);
    case StockObject::WhitePen:
        return pen(PenStyle::Solid, kWhite);
    case StockObject::BlackPen:
    case StockObject::DCPen:
        return pen(PenStyle::Solid, kBlack);
    case StockObject::NullPen:
        return pen(PenStyle::Null, kBlack);
    default:
        // The stock fonts: the device's own face at its usual size.
        if (index >= 10 && index <= 17)
        {
            CGdiFont font;
            // Twelve units of 1/96 inch, converted to device pixels: 1080 pixels over 285.75 mm
            // gives -12, and 2160 pixels over the same height gives -24. The minus sign makes
            // ChooseRunFont take it as the em size, without its cell height reduction.
            font.font.lfHeight = ClampToInt(-12.0 * m_header.deviceHeight / m_header.deviceHeightMm / 96 * 25.4);
            font.font.lfFaceName = index == 10 || index == 11 || index == 16 ? u"Courier New" : u"Arial";
            return Share(font);
        }
        return nullptr;
    }
}

void CPlayback::Store(std::uint32_t index, CGdiObject object)
{
    // Headers that count too few handles are common; the table grows up to the format's limit.
    if (index >= m_objects.size() && index < kMostObjects)
        m_objects.resize(index + 1);
    // An index that is still outside the table is dropped silently. With 5 slots, storing at 9
    // grows the table to 10 and leaves 5 to 8 null.
    if (index < m_objects.size())
        m_objects[index] = Share(std::move(object));
}

void CPlayback::Select(std::uint32_t index)
{
    // Stock handles carry a flag bit and bypass the table. An emptied slot or an index past the
    // end gives null, and the current selection then stays.
    const std::shared_ptr<const CGdiObject> object = index & StockObject::Flag  ? Stock(index & ~StockObject::Flag)
                                                     : index < m_objects.size() ? m_objects[index]
                                                                                : nullptr;
    if (!object)
        return;
    // The object's own type decides which selection it replaces. The last branch takes whatever is
    // neither pen nor brush, and ChooseRunFont reads it as a CGdiFont, so a further kind of object
    // needs its own branch.
    if (std::holds_alternative<CGdiPen>(*object))
        m_state.pen = object;
    else if (std::holds_alternative<CGdiBrush>(*object))
        m_state.brush = object;
    else
        m_state.font = object;
}

// True means the record type belongs here, even if playing it changed nothing; false leaves the
// record to other handlers.
bool CPlayback::PlayObject(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::SelectObject:
        Select(record.U32(8));
        return true;
    // The slot is emptied, not removed, so the other handles keep their indices.
    case Emr::DeleteObject:
        // What is selected stays in use until something else is selected.
        if (const std::uint32_t index = record.U32(8); index < m_objects.size())
            m_objects[index].reset();
        return true;
    case Emr::CreatePen:
        Store(record.U32(8), CGdiPen{record.U32(12), double(record.I32(16)), record.U32(24) & 0xFFFFFF});
        return true;
    case Emr::ExtCreatePen:
    {
        CGdiPen pen{record.U32(28), double(record.U32(32)), record.U32(40) & 0xFFFFFF};
        // Only geometric pens keep their recorded width; the others get 0, like the stock pens.
        if ((pen.style & PenStyle::Geometric) == 0)
            pen.width = 0;
        if ((pen.style & PenStyle::StyleMask) == PenStyle::UserStyle)
        {
            const std::uint32_t count = record.U32(48);
            const CByteView entries = record.Span(52, count, 4);
            // At most 16 dash entries are kept, so a count of 20 drops the last four, though the
            // span above covers all 20.
            for (std::size_t i = 0; i < count && i < 16; ++i)
                pen.userDashes.push_back(ReadLittleEndian<std::uint32_t>(entries, 4 * i));
        }
        // A pen whose brush is null paints nothing, so the null style replaces the whole style,
        // flags included. This has to follow the tests above, which read the recorded style.
        if (record.U32(36) == BrushStyle::Null)
            pen.style = PenStyle::Null;
        Store(record.U32(8), std::move(pen));
        return true;
    }
    case Emr::CreateBrushIndirect:
        Store(record.U32(8), CGdiBrush{record.U32(12), record.U32(16) & 0xFFFFFF, record.U32(20)});
        return true;
    case Emr::CreateMonoBrush:
    case Emr::CreateDIBPatternBrushPt:
        // The brush is stored even when its bitmap can't be decoded; its pattern is then null
        // while its style is still Pattern.
        Store(record.U32(8), CGdiBrush{BrushStyle::Pattern, kBlack, 0, ReadPattern(record)});
        return true;
    case Emr::ExtCreateFontIndirectW:
    {
        CGdiFont font;
        LOGFONT& logFont = font.font;
        logFont.lfHeight = record.I32(12);
        logFont.lfWidth = record.I32(16);
        logFont.lfEscapement = record.I32(20);
        logFont.lfOrientation = record.I32(24);
        logFont.lfWeight = record.I32(28);
        logFont.lfItalic = record.U8(32);
        logFont.lfUnderline = record.U8(33);
        logFont.lfStrikeOut = record.U8(34);
        logFont.lfCharSet = record.U8(35);
        // The name ends at the first zero unit or after 32 units, so a name filling the whole
        // field needs no terminator.
        for (std::size_t i = 0; i < 32; ++i)
        {
            const char16_t unit = record.U16(40 + 2 * i);
            if (unit == 0)
                break;
            logFont.lfFaceName += unit;
        }
        Store(record.U32(8), std::move(font));
        return true;
    }
    case Emr::SetBrushOrgEx:
        return true;
    default:
        return false;
    }
}
