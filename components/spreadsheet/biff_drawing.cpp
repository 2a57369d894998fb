// The drawing records that place a book's pictures on its sheets: the pictures themselves in the globals'
// DRAWINGGROUP, and each sheet's shapes in its DRAWING and OBJ records.
#include "components/spreadsheet/biff_drawing.h"

#include "components/spreadsheet/biff_records.h"
#include "platform/little_endian.h"

#include <cmath>
#include <utility>

namespace
{
/// Each sheet's shapes take their ids from a range of 1024 of their own.
constexpr std::uint32_t kShapesPerDrawing = 1024;

/// Any sixteen bytes that differ between the pictures of a book.
CByteArray PictureId(std::size_t index)
{
    CByteArray id(16, 0x52);
    WriteLittleEndian(id, 0, static_cast<std::uint32_t>(index + 1));
    return id;
}

void OfficeArt(CByteArray& out, std::uint32_t version, std::uint32_t instance, std::uint16_t type, std::size_t length)
{
    AppendLittleEndian(out, static_cast<std::uint16_t>(version | instance << 4));
    AppendLittleEndian(out, type);
    AppendLittleEndian(out, static_cast<std::uint32_t>(length));
}

/// A column's width and a row's height in pixels at 96 dpi: the units that the sheet's widths and heights
/// were made in, so that a picture ends where it does in an XLSX book of the same report.
int ColumnPixels(const CSheet& sheet, int column)
{
    constexpr double kPixelsPerCharacter = kMillimetresPerCharacter * 96 / 25.4;
    const auto& widths = sheet.GetColumnWidths();
    const double width =
        static_cast<std::size_t>(column) < widths.size() && widths[static_cast<std::size_t>(column)] > 0
            ? widths[static_cast<std::size_t>(column)]
            : 8.43;
    return std::max(1, static_cast<int>(std::lround(width * kPixelsPerCharacter)));
}

int RowPixels(const CSheet& sheet, int row)
{
    const auto& heights = sheet.GetRowHeights();
    const double height = static_cast<std::size_t>(row) < heights.size() && heights[static_cast<std::size_t>(row)] > 0
                              ? heights[static_cast<std::size_t>(row)]
                              : 15;
    return std::max(1, static_cast<int>(std::lround(height * 96 / 72)));
}

/// Where a length in pixels, from an offset in a cell, ends: the cell and the offset in it.
template <class Size>
std::pair<int, int> Reach(int start, int offset, int length, int limit, Size&& size)
{
    int cell = start, rest = offset + length;
    while (rest >= size(cell) && cell + 1 < limit)
        rest -= size(cell++);
    return {cell, std::min(rest, size(cell))};
}

CByteArray PictureShape(const CBook& book, const CSheet& sheet, const CPicturePlacement& placement,
                        std::uint32_t shapeId)
{
    const CBookLimits& limits = book.GetLimits();
    const auto columnSize = [&](int column) { return ColumnPixels(sheet, column); };
    const auto rowSize = [&](int row) { return RowPixels(sheet, row); };
    const auto [lastColumn, endX] =
        Reach(placement.column, placement.offsetX, placement.width, limits.columns, columnSize);
    const auto [lastRow, endY] = Reach(placement.row, placement.offsetY, placement.height, limits.rows, rowSize);
    const auto fraction = [](int pixels, int size, int scale)
    { return static_cast<std::uint32_t>(std::clamp(pixels * scale / std::max(size, 1), 0, scale)); };

    CFields properties;
    properties.U16(0x4104).U32(static_cast<std::uint32_t>(placement.picture + 1));
    CFields anchor;
    anchor.U16(2)
        .U16(static_cast<std::uint32_t>(placement.column))
        .U16(fraction(placement.offsetX, columnSize(placement.column), 1024))
        .U16(static_cast<std::uint32_t>(placement.row))
        .U16(fraction(placement.offsetY, rowSize(placement.row), 256))
        .U16(static_cast<std::uint32_t>(lastColumn))
        .U16(fraction(endX, columnSize(lastColumn), 1024))
        .U16(static_cast<std::uint32_t>(lastRow))
        .U16(fraction(endY, rowSize(lastRow), 256));

    CByteArray body;
    OfficeArt(body, 2, 75, 0xF00A, 8);
    AppendLittleEndian(body, shapeId);
    AppendLittleEndian(body, std::uint32_t{0x0A00});
    OfficeArt(body, 3, 1, 0xF00B, properties.Data().size());
    body.insert(body.end(), properties.Data().begin(), properties.Data().end());
    OfficeArt(body, 0, 0, 0xF010, anchor.Data().size());
    body.insert(body.end(), anchor.Data().begin(), anchor.Data().end());
    OfficeArt(body, 0, 0, 0xF011, 0);
    CByteArray shape;
    OfficeArt(shape, 0xF, 0, 0xF004, body.size());
    shape.insert(shape.end(), body.begin(), body.end());
    return shape;
}
} // namespace

void WriteDrawingGroup(CRecordStream& stream, const CBook& book)
{
    std::vector<std::uint32_t> uses(book.GetPictures().size(), 0);
    std::vector<std::uint32_t> shapeCounts;
    for (std::size_t index = 0; index < book.GetSheetCount(); ++index)
    {
        const auto& pictures = book.GetSheet(index)->GetPictures();
        for (const CPicturePlacement& placement : pictures)
            ++uses.at(static_cast<std::size_t>(placement.picture));
        if (!pictures.empty())
            shapeCounts.push_back(static_cast<std::uint32_t>(pictures.size() + 1));
    }
    if (shapeCounts.empty())
        return;

    CByteArray store;
    for (std::size_t index = 0; index < uses.size(); ++index)
    {
        const CBookPicture& picture = book.GetPictures()[index];
        const auto blipSize = static_cast<std::uint32_t>(8 + 17 + picture.bytes.size());
        CFields entry;
        entry.U8(picture.isJPEG ? 5 : 6)
            .U8(picture.isJPEG ? 5 : 6)
            .Bytes(PictureId(index))
            .U16(0xFF)
            .U32(blipSize)
            .U32(uses[index])
            .U32(0)
            .U8(0)
            .U8(0)
            .U8(0)
            .U8(0);
        OfficeArt(entry.Data(), 0, picture.isJPEG ? 0x46A : 0x6E0, picture.isJPEG ? 0xF01D : 0xF01E,
                  17 + picture.bytes.size());
        entry.Bytes(PictureId(index)).U8(0xFF).Bytes(picture.bytes);
        OfficeArt(store, 2, picture.isJPEG ? 5 : 6, 0xF007, entry.Data().size());
        store.insert(store.end(), entry.Data().begin(), entry.Data().end());
    }

    CFields group;
    std::uint32_t shapes = 0;
    for (const std::uint32_t count : shapeCounts)
        shapes += count;
    CFields clusters;
    clusters.U32(static_cast<std::uint32_t>(shapeCounts.size() + 1) * kShapesPerDrawing)
        .U32(static_cast<std::uint32_t>(shapeCounts.size() + 1))
        .U32(shapes)
        .U32(static_cast<std::uint32_t>(shapeCounts.size()));
    for (std::size_t drawing = 0; drawing < shapeCounts.size(); ++drawing)
        clusters.U32(static_cast<std::uint32_t>(drawing + 1)).U32(shapeCounts[drawing]);

    CByteArray body;
    OfficeArt(body, 0, 0, 0xF006, clusters.Data().size());
    body.insert(body.end(), clusters.Data().begin(), clusters.Data().end());
    OfficeArt(body, 0xF, static_cast<std::uint32_t>(uses.size()), 0xF001, store.size());
    body.insert(body.end(), store.begin(), store.end());
    OfficeArt(group.Data(), 0xF, 0, 0xF000, body.size());
    group.Bytes(body);
    stream.Add(BiffRecord::DrawingGroup, group.View());
}

void WriteDrawing(CRecordStream& stream, const CBook& book, const CSheet& sheet, std::uint32_t drawing)
{
    const auto& pictures = sheet.GetPictures();
    if (pictures.empty())
        return;
    const std::uint32_t firstId = drawing * kShapesPerDrawing;
    std::vector<CByteArray> shapes;
    for (std::size_t index = 0; index < pictures.size(); ++index)
        shapes.push_back(PictureShape(book, sheet, pictures[index], firstId + 1 + static_cast<std::uint32_t>(index)));

    CByteArray groupShape;
    {
        CByteArray body;
        OfficeArt(body, 1, 0, 0xF009, 16);
        body.resize(body.size() + 16, 0);
        OfficeArt(body, 2, 0, 0xF00A, 8);
        AppendLittleEndian(body, firstId);
        AppendLittleEndian(body, std::uint32_t{0x0005});
        OfficeArt(groupShape, 0xF, 0, 0xF004, body.size());
        groupShape.insert(groupShape.end(), body.begin(), body.end());
    }
    std::size_t shapesSize = groupShape.size();
    for (const CByteArray& shape : shapes)
        shapesSize += shape.size();

    // The containers' lengths count the shapes that later records hold.
    CByteArray first;
    OfficeArt(first, 0xF, 0, 0xF002, 16 + 8 + shapesSize);
    OfficeArt(first, 0, drawing, 0xF008, 8);
    AppendLittleEndian(first, static_cast<std::uint32_t>(pictures.size() + 1));
    AppendLittleEndian(first, firstId + static_cast<std::uint32_t>(pictures.size()));
    OfficeArt(first, 0xF, 0, 0xF003, shapesSize);
    first.insert(first.end(), groupShape.begin(), groupShape.end());
    for (std::size_t index = 0; index < shapes.size(); ++index)
    {
        CByteArray record = index == 0 ? std::exchange(first, {}) : CByteArray();
        record.insert(record.end(), shapes[index].begin(), shapes[index].end());
        stream.Add(BiffRecord::Drawing, record);
        stream.Add(BiffRecord::Obj, CFields()
                                        .U16(0x15)
                                        .U16(0x12)
                                        .U16(8)
                                        .U16(static_cast<std::uint32_t>(index + 1))
                                        .U16(0x6011)
                                        .Bytes(CByteArray(12, 0))
                                        .U16(0x07)
                                        .U16(2)
                                        .U16(0xFFFF)
                                        .U16(0x08)
                                        .U16(2)
                                        .U16(1)
                                        .U32(0)
                                        .View());
    }
}
