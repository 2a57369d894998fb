/*
 * Draws report objects, held as property trees, into a metafile and returns its bytes. Each public
 * call makes its own canvas, hands the objects to the state's PaintObject, which chooses by the
 * type number, and ends with Finish. Tables go cell by cell, and a cell that holds something other
 * than text comes back through PaintObject, so objects can nest. Later drawing covers earlier
 * drawing, so the order of the calls is part of the result. The state outlives the single call: it
 * keeps the job's settings and the pictures read so far, so a picture used on several pages is
 * read once.
 */
#include "engine/drawing/painter_parts.h"

#include "api/report_objects.h"
#include "components/metafile/emf_reader.h"
#include "components/metafile/metafile_player.h"
#include "engine/drawing/picture_codecs.h"
#include "platform/errors.h"
#include "platform/format.h"

namespace
{
/// The page's "Standard Properties/Rect" counts in 1/100 mm.
constexpr std::int64_t kScmPerPageUnit = 10;

// The colour comes from the object's standard properties, the width and line type from the
// type-dependent ones. An empty result tells the canvas to draw no outline.
std::optional<CPenSpec> ReadFrame(const CPropertyEntry& object, const CPropertyEntry& properties, bool hasFrame)
{
    if (!hasFrame)
        return std::nullopt;
    return CPenSpec{properties.GetInt(u"Width.SCM", 0),
                    static_cast<COLORREF>(object.GetInt(u"Standard Properties/ColorFG", 0)),
                    properties.GetInt(u"LineType", 0)};
}

/// A damaged picture is an error that names its file.
template <class Read>
auto ReadPicture(CStringView name, Read read)
{
    // Only CException is reworded here; other exceptions pass through unchanged.
    try
    {
        return read();
    }
    catch (const CException& failure)
    {
        throw CException(Format(u"The picture \"%s\" cannot be read: %s", name, GetErrorMessage(failure)));
    }
}

bool IsTrue(const CPropertyEntry& properties, CStringView key)
{
    return properties.GetInt(key, 0) != 0;
}
} // namespace

CRect GetPaintRect(const CPropertyEntry& object)
{
    // A paint rectangle counts as soon as it extends in one direction, because a level line has no
    // height: 5000 by 0 is taken, 0 by 0 falls back to the object's own rectangle.
    const std::optional<CRect> paint = object.GetRect(u"Type Dependent Properties/PaintRect.SCM");
    if (paint && (paint->Width() > 0 || paint->Height() > 0))
        return *paint;
    return object.GetRect(u"Standard Properties/Rect.SCM").value_or(CRect());
}

CPaintJob DescribePaintJob(const CPropertyEntry& job)
{
    // The fallback codes repeat the member defaults of CPaintJob, so change both together.
    // readFile is left empty here; the caller has to set it before a picture is painted.
    CPaintJob paint;
    paint.lineBreak = static_cast<char16_t>(job.GetInt(u"RepresentationCode.RET", 182));
    paint.tab = static_cast<char16_t>(job.GetInt(u"RepresentationCode.TAB", 9));
    paint.defaultFont =
        ParseFontDescription(job.GetText(u"DefaultFont", u"{(0,0,0),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,Arial}"));
    return paint;
}

CPainter::CPainter(CPaintJob job) : m_pState(std::make_unique<CState>(std::move(job))) {}

// Defined here and not in the header because unique_ptr can only delete CState where that type is
// complete.
CPainter::~CPainter() = default;

CByteArray CPainter::PaintPage(const CPropertyEntry& page)
{
    // A page without a rectangle becomes an A4 sheet: 21000 by 29700 units of 1/100 mm are 210 by
    // 297 mm.
    const CRect sheet = page.GetRect(u"Standard Properties/Rect").value_or(CRect{0, 0, 21000, 29700});
    // Only the sheet needs scaling, since the objects are read from their SCM values, already in
    // 1/1000 mm. A width of 21000 becomes 210000.
    CCanvas canvas({sheet.left * kScmPerPageUnit, sheet.top * kScmPerPageUnit, sheet.right * kScmPerPageUnit,
                    sheet.bottom * kScmPerPageUnit});
    for (const CPropertyEntry* child = page.firstChild; child; child = child->next)
    {
        // Only direct children are painted, in the order of the tree, so a later object lies over
        // an earlier one.
        if (child->isList && child->name == u"Object")
            m_pState->PaintObject(canvas, *child);
    }
    return canvas.Finish();
}

CByteArray CPainter::PaintObject(const CPropertyEntry& object)
{
    // The sheet takes the object's own position as well as its size, so the object is drawn at its
    // page coordinates without being moved.
    CCanvas canvas(GetPaintRect(object));
    m_pState->PaintObject(canvas, object);
    return canvas.Finish();
}

void CPainter::CState::PaintObject(CCanvas& canvas, const CPropertyEntry& object)
{
    // An object without type-dependent properties is read through this empty list, so the cases
    // below get their defaults and need no null check.
    static const CPropertyEntry kNothing{.name = u"", .isList = true};
    const CPropertyEntry* found = object.Find(kTypeDependentProperties);
    const CPropertyEntry& properties = found ? *found : kNothing;
    const CRect box = GetPaintRect(object);
    switch (object.GetInt(u"Type", ObjectType::None))
    {
    case ObjectType::Text:
        PaintParagraphs(canvas, properties, box, 0, properties.GetInt(u"Rotation.Degrees", 0), 0);
        // The frame comes after the text and so lies over it.
        if (const CPropertyEntry* frame = properties.Find(u"Frame"))
            PaintFrameSides(canvas, *frame, box);
        break;
    case ObjectType::Rectangle:
    case ObjectType::Ellipse:
    {
        const std::optional<COLORREF> fill =
            IsTrue(properties, u"bFill") ? std::optional(COLORREF(properties.GetInt(u"ColorBG", 0))) : std::nullopt;
        const std::optional<CPenSpec> frame = ReadFrame(object, properties, IsTrue(properties, u"bFrame"));
        if (object.GetInt(u"Type") == ObjectType::Ellipse)
            canvas.Ellipse(box, fill, frame);
        else
            canvas.Rectangle(box, fill, frame);
        break;
    }
    case ObjectType::Line:
    {
        // A line without end points runs from the top left to the bottom right corner of the box.
        const CPoint start = properties.GetPoint(u"Start.SCM").value_or(CPoint{box.left, box.top});
        const CPoint end = properties.GetPoint(u"End.SCM").value_or(CPoint{box.right, box.bottom});
        // With true as its last argument ReadFrame returns a value on every path, which is what
        // allows the dereference.
        canvas.Line(start, end, *ReadFrame(object, properties, true));
        break;
    }
    case ObjectType::Table:
        PaintTable(canvas, properties);
        break;
    case ObjectType::RTF:
        PaintPlainText(canvas, object.GetText(u"Engine/PlainText"), box);
        break;
    default:
        // Other types are judged by what they contain, and the first match wins: table lines, then
        // a picture, then plain text. An object with none of these paints nothing.
        if (properties.Find(u"Line"))
            PaintTable(canvas, properties);
        else if (object.Find(u"Engine/Picture"))
            PaintPicture(canvas, object, box);
        else if (object.Find(u"Engine/PlainText"))
            PaintPlainText(canvas, object.GetText(u"Engine/PlainText"), box);
    }
}

void CPainter::CState::PaintPicture(CCanvas& canvas, const CPropertyEntry& object, const CRect& box)
{
    const CString name(object.GetText(u"Engine/Picture"));
    auto known = pictures.find(name);
    // The entry is stored only after reading, checking and decoding have succeeded, so a failed
    // picture leaves nothing behind and is read again at its next use.
    if (known == pictures.end())
    {
        // A metafile is played into the page as it stands; anything else is a picture of pixels.
        CByteArray file = job.readFile(name);
        CPicture picture{HasEmfSignature(file)};
        // A damaged record is found here, where its offset is one in the picture's own file, and never reaches the
        // page's metafile.
        if (picture.isMetafile)
            ReadPicture(name, [&] { CheckMetafile(file); });
        // At 24 bits EncodeDib lays the pixels over white, so transparent parts of the picture do
        // not show what lies beneath them on the page.
        picture.bytes = picture.isMetafile ? std::move(file)
                                           : EncodeDib(ReadPicture(name, [&] { return DecodePicture(file); }), 96, 24);
        known = pictures.emplace(name, std::move(picture)).first;
    }
    if (known->second.isMetafile)
        ReadPicture(name, [&] { return canvas.Metafile(box, known->second.bytes); });
    else
        canvas.Picture(box, known->second.bytes);
}

void CPainter::CState::PaintTable(CCanvas& canvas, const CPropertyEntry& properties)
{
    // Fills and contents first, so that no neighbouring cell covers a frame.
    properties.ForEachList(u"Line",
                           [&](const CPropertyEntry& line) {
                               line.ForEachList(u"Cell", [&](const CPropertyEntry& cell) { PaintCell(canvas, cell); });
                           });
    // Where neighbours share an edge, the frame of the later cell covers that of the earlier one.
    properties.ForEachList(u"Line",
                           [&](const CPropertyEntry& line) {
                               line.ForEachList(u"Cell", [&](const CPropertyEntry& cell) { PaintFrame(canvas, cell); });
                           });
}

void CPainter::CState::PaintFrame(CCanvas& canvas, const CPropertyEntry& cell)
{
    // A cell's frame is kept under its standard properties, whereas that of a text object is kept
    // under the type-dependent ones.
    const CPropertyEntry* standard = cell.Find(kStandardProperties);
    const CPropertyEntry* frame = standard ? standard->Find(u"Frame") : nullptr;
    if (frame)
        PaintFrameSides(canvas, *frame, standard->GetRect(u"Rect.SCM").value_or(CRect()));
}

void PaintFrameSides(CCanvas& canvas, const CPropertyEntry& frame, const CRect& rect)
{
    const auto side = [&](CStringView name, bool isHorizontal, CPoint from, CPoint to)
    {
        const CPropertyEntry* line = frame.Find(name);
        const std::int64_t width = line ? line->GetInt(u"Width.SCM", -1) : -1;
        // A side that is missing, or has no positive width, is not drawn.
        if (width <= 0)
            return;
        // The line lies on the cell's edge, half on each side.
        const std::int64_t before = width / 2, after = width - before;
        // The band also runs past both ends, so that adjoining sides fill the corner between them.
        // For width 5, before is 2 and after is 3: a top edge from (100, 200) to (900, 200) fills
        // 98 to 903 across and 198 to 203 down.
        const CRect band = isHorizontal ? CRect{from.x - before, from.y - before, to.x + after, from.y + after}
                                        : CRect{from.x - before, from.y - before, from.x + after, to.y + after};
        canvas.FillRect(band, static_cast<COLORREF>(line->GetInt(u"Color", 0)));
    };
    side(u"Top", true, {rect.left, rect.top}, {rect.right, rect.top});
    side(u"Bottom", true, {rect.left, rect.bottom}, {rect.right, rect.bottom});
    // Left and right come last, so their colour shows at the corners.
    side(u"Left", false, {rect.left, rect.top}, {rect.left, rect.bottom});
    side(u"Right", false, {rect.right, rect.top}, {rect.right, rect.bottom});
}

void CPainter::CState::PaintCell(CCanvas& canvas, const CPropertyEntry& cell)
{
    // Text keeps a little distance from the cell's frame unless the cell says otherwise.
    constexpr std::int64_t kCellPadding = 800;
    const CRect rect = cell.GetRect(u"Standard Properties/Rect.SCM").value_or(GetPaintRect(cell));
    const CPropertyEntry* properties = cell.Find(kTypeDependentProperties);
    // Such a cell gets neither fill nor content here, but PaintTable still draws its frame in the
    // second pass.
    if (!properties)
        return;
    if (properties->GetInt(u"PatternBG", 0) > 0)
        canvas.FillRect(rect, static_cast<COLORREF>(properties->GetInt(u"ColorBG", 0)));
    // A cell without a type counts as text. Other contents take the general way, over the fill
    // just painted and without this method's clip.
    if (cell.GetInt(u"Type", ObjectType::Text) != ObjectType::Text)
        return PaintObject(canvas, cell);
    // The left side's spacing serves as the padding; the default of 800 is 0.8 mm.
    const int padding = cell.GetInt(u"Standard Properties/Frame/Left/Spacing.SCM", kCellPadding);
    // Text too long for its cell is cut at the cell's edge. The clip must be popped again, or it
    // would also cut whatever is painted next.
    canvas.PushClip(rect);
    PaintParagraphs(canvas, *properties, rect, cell.GetInt(u"Standard Properties/Alignment.Vertical", 0),
                    properties->GetInt(u"Rotation.Degrees", 0), padding);
    canvas.PopClip();
}
