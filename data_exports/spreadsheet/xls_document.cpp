/*
 * Turns the items queued for a sheet into cell formats, borders, merges, pictures and page breaks.
 * WriteItems sets the page breaks and then walks the queue, sending each kind of item to its own
 * writer. Positions arrive in millimetres and become rows and columns through the grid, so the
 * grid must have been written and indexed first. Frames put formats on cells, and lines and merges
 * later read those formats back and extend them, so the queue order shapes the result. Frame
 * formats are shared through a map that lasts as long as the document, across its sheets.
 */
#include "data_exports/spreadsheet/xls_document.h"

#include "data_exports/spreadsheet/xls_exporter.h"
#include "platform/files.h"

#include <cmath>

namespace
{
/// Spreadsheet programs keep no more manual page breaks on a sheet.
constexpr std::size_t kMostPageBreaks = 1024;

constexpr int kBreakShare = 20, kItemShare = 80;

FillPattern XLSFillPattern(int fillType)
{
    return fillType == 1 || fillType == kSolidFill ? FillPattern::Solid : FillPattern::None;
}

BorderStyle XLSBorderStyleFromClass(int widthClass)
{
    constexpr BorderStyle kStyles[] = {BorderStyle::None, BorderStyle::Thin, BorderStyle::Medium, BorderStyle::Thick};
    // A class outside 0 to 3 gives no border rather than reading past the table: 2 is Medium, 7 is
    // None.
    return widthClass >= 0 && widthClass < 4 ? kStyles[widthClass] : BorderStyle::None;
}

BorderStyle XLSBorderStyleFromLineType(int lineType)
{
    // The index is the line type. WriteFrameItem comes here only for types other than 0, because
    // it picks the style of type 0 by width.
    constexpr BorderStyle kStyles[] = {BorderStyle::None,    BorderStyle::Dotted,     BorderStyle::Dashed,
                                       BorderStyle::DashDot, BorderStyle::DashDotDot, BorderStyle::Double};
    return lineType >= 0 && lineType < 6 ? kStyles[lineType] : BorderStyle::None;
}

/// The sides of a frame record in the order of the records, and the book's sides.
constexpr std::pair<int, BorderSide> kSides[] = {
    {kLeftSide, kBorderLeft}, {kRightSide, kBorderRight}, {kTopSide, kBorderTop}, {kBottomSide, kBorderBottom}};
} // namespace

// The cell format map takes the table-data setting into its comparison once, here. The owner must
// therefore have its book and that setting ready before it creates the document.
CXLSDocument::CXLSDocument(CExportTypeXLS& owner, CString title)
    : m_owner(owner), m_book(owner.GetBook()), m_sTitle(std::move(title)),
      m_mapCellFormats(16, CCellFormatEntryHash(), CCellFormatEntryEquals{owner.IsOnlyTableData()})
{
}

bool CXLSDocument::IsOnlyTableData() const
{
    return m_owner.IsOnlyTableData();
}

bool CXLSDocument::ReportProgress(std::int64_t done, std::int64_t total, int share) const
{
    // Both callers report from inside a loop over at least one element, so total is never 0. With
    // 3 of 8 items done and a share of 80 the sink hears 30.
    return m_owner.ReportWritingProgress(static_cast<int>(MulDiv(done, share, total)));
}

bool CXLSDocument::WriteItems(CSheet& sheet)
{
    // Items never outlive their sheet, whatever happens while they are written.
    const std::vector<CXLSItem> items = std::exchange(m_listItems, {});
    if (!WritePageBreaks(sheet))
        return false;

    // Points into items and holds only the frame directly before the current item. Any other item
    // in between, even an empty marker, clears it.
    const RectRecord* precedingFrame = nullptr;
    const auto total = static_cast<std::int64_t>(items.size());
    std::int64_t done = 0;
    for (const CXLSItem& item : items)
    {
        if (const auto* text = std::get_if<TextItem>(&item))
            WriteTextItem(sheet, *text, precedingFrame);
        else if (const auto* picture = std::get_if<PictureRecord>(&item))
            WritePictureItem(sheet, *picture);
        else if (const auto* line = std::get_if<LineRecord>(&item); line && !IsOnlyTableData())
            WriteLineItem(sheet, *line);
        const auto* frame = std::get_if<RectRecord>(&item);
        if (frame && !IsOnlyTableData())
            WriteFrameItem(sheet, *frame);
        precedingFrame = frame;
        // A stop leaves the sheet with what has been written so far; the remaining items are
        // dropped with the local list.
        if (!ReportProgress(++done, total, kItemShare))
            return false;
    }
    return true;
}

bool CXLSDocument::WritePageBreaks(CSheet& sheet)
{
    // The rows of a data-only sheet are no longer the pages' rows.
    if (IsOnlyTableData())
        return true;
    const std::vector<double>& breaks = m_owner.GetPageBreaks();
    // Breaks past the limit are left out, so the first 1024 count.
    const auto count = static_cast<std::int64_t>(std::min(breaks.size(), kMostPageBreaks));
    for (std::int64_t index = 0; index < count; ++index)
    {
        // The breaks are row edges that the grid itself gave out, which is why they can be looked
        // up by exact value.
        sheet.SetHorizontalPageBreak(m_grid.RowIndex(breaks[static_cast<std::size_t>(index)]));
        if (!ReportProgress(index + 1, count, kBreakShare))
            return false;
    }
    return true;
}

CXLSDocument::CCellRange CXLSDocument::GetCellRange(double x0, double y0, double x1, double y1) const
{
    // An object's far edge is the first row or column it no longer covers. If the column edges 0,
    // 10 and 30 have the indexes 0, 1 and 2, an object from 10 to 30 gets first column 1 and end
    // column 2, which is column 1 alone. A position that is no edge yields -1.
    return {m_grid.ColumnIndex(x0), m_grid.ColumnIndex(x1), m_grid.RowIndex(y0), m_grid.RowIndex(y1)};
}

int CXLSDocument::GetFrameFormat(const FrameRecord& record, const std::function<int()>& makeFormat)
{
    // makeFormat runs only for a record not seen before; equal records share one format of the
    // book instead of adding another.
    if (const auto found = m_mapFrameFormats.find(record); found != m_mapFrameFormats.end())
        return found->second;
    const int format = makeFormat();
    m_mapFrameFormats.emplace(record, format);
    return format;
}

// Gives each cell of the range its own record with just the sides it shows outwards. Cells in like
// positions end up with equal records, so even a frame of 10 by 10 cells needs at most nine
// formats: four corners, four edges and the inside.
void CXLSDocument::WriteFrameItem(CSheet& sheet, const RectRecord& frame)
{
    const CCellRange range = GetCellRange(frame.left, frame.top, frame.right, frame.bottom);
    for (int row = range.firstRow; row < range.endRow; ++row)
    {
        for (int column = range.firstColumn; column < range.endColumn; ++column)
        {
            // Only the sides on the outside of the range.
            FrameRecord record = CopyFrameRecord(frame);
            // The positions are left, top, right, bottom, and the same number picks the side's
            // type, width and colour in the record, so this order must follow the side numbering.
            // In a frame of 2 columns and 3 rows, the right cell of the middle row keeps only its
            // right side.
            const bool isOutside[4] = {column == range.firstColumn, row == range.firstRow,
                                       column == range.endColumn - 1, row == range.endRow - 1};
            for (int side = 0; side < 4; ++side)
            {
                if (!isOutside[side])
                    continue;
                record.sideLineType[side] = frame.sideLineType[side];
                // The cast drops any fraction, so a width below 1 becomes class 0 and draws no
                // border.
                record.sideWidthClass[side] = static_cast<std::int32_t>(frame.sideWidth[side]);
                record.sideColor[side] = frame.sideColor[side];
            }
            const int format = GetFrameFormat(
                record,
                [&]
                {
                    const int made = m_book.AddFormat();
                    CCellFormat& look = m_book.GetFormat(made);
                    look.pattern = XLSFillPattern(record.fillType);
                    if (look.pattern != FillPattern::None)
                    {
                        look.patternBackground = static_cast<COLORREF>(record.secondFillColor);
                        look.patternForeground = static_cast<COLORREF>(record.fillColor);
                    }
                    for (const auto& [side, border] : kSides)
                    {
                        if (record.sideWidthClass[side] <= 0)
                            continue;
                        // Type 0 takes its look from the width; for the other types the width only
                        // decides that there is a border. Type 0 with width 2 is Medium, type 1
                        // with width 2 is Dotted.
                        look.borders[border] = {record.sideLineType[side] == 0
                                                    ? XLSBorderStyleFromClass(record.sideWidthClass[side])
                                                    : XLSBorderStyleFromLineType(record.sideLineType[side]),
                                                static_cast<COLORREF>(record.sideColor[side])};
                    }
                    return made;
                });
            sheet.SetCellFormat(row, column, format);
        }
    }
}

void CXLSDocument::WriteLineItem(CSheet& sheet, const LineRecord& line)
{
    const CBorder border{XLSBorderStyleFromClass(static_cast<int>(line.width)), static_cast<COLORREF>(line.color)};
    const CCellRange range = GetCellRange(line.x0, line.y0, line.x1, line.y1);
    if (line.lineType == LineOrientation::Horizontal)
    {
        for (int column = range.firstColumn; column < range.endColumn; ++column)
        {
            // The cell's present format may be shared with other cells, so the line goes into a
            // new one based on it. The fill and the other borders stay.
            const int format = m_book.AddFormat(sheet.GetCellFormat(range.firstRow, column));
            m_book.GetFormat(format).borders[kBorderTop] = border;
            sheet.SetCellFormat(range.endRow, column, format);
        }
    }
    else if (line.lineType == LineOrientation::Vertical)
    {
        for (int row = range.firstRow; row < range.endRow; ++row)
        {
            const int format = m_book.AddFormat(sheet.GetCellFormat(row, range.firstColumn));
            m_book.GetFormat(format).borders[kBorderLeft] = border;
            sheet.SetCellFormat(row, range.firstColumn, format);
        }
    }
}

void CXLSDocument::WritePictureItem(CSheet& sheet, const PictureRecord& picture)
{
    CByteArray bytes;
    try
    {
        bytes = ReadWholeFile(picture.path.View());
    }
    catch (const CException&)
    {
        // A picture that cannot be read is left out, and the rest of the sheet is still written.
        return;
    }
    const int id = m_book.AddPicture(std::move(bytes));
    if (id < 0)
        return;
    const CBookPicture& added = m_book.GetPictures()[static_cast<std::size_t>(id)];
    // The picture takes the place that the report gives it, whatever resolution it came in; one without a place
    // keeps the size that it has at the resolution asked for.
    const double naturalScale = 96.0 / std::max(1, m_owner.GetResolution()) / (picture.scale > 0 ? picture.scale : 1.0);
    // A placed length is converted at 96 pixels per inch: 50.8 mm gives 192. Without one, 300
    // natural pixels at resolution 300 and scale 1 give 300 * 96 / 300 = 96.
    const auto toPixels = [naturalScale](double millimetres, int natural)
    {
        return millimetres > 0 ? static_cast<int>(std::lround(millimetres * 96 / 25.4))
                               : static_cast<int>(std::lround(natural * naturalScale));
    };
    if (!IsOnlyTableData())
    {
        const CCellRange range = GetCellRange(picture.left, picture.top, picture.right, picture.bottom);
        // An edge that the grid does not know leaves the picture without a cell to sit in.
        if (range.firstRow < 0 || range.firstColumn < 0)
            return;
        sheet.PlacePicture({id, range.firstRow, range.firstColumn, 2, 2,
                            toPixels(picture.right - picture.left, added.width),
                            toPixels(picture.bottom - picture.top, added.height)});
        return;
    }
    // The grid writes no widths or heights for a data-only sheet, so the picture sizes its own
    // column and row.
    sheet.SetColumnWidth(picture.dataColumn, picture.dataColumn, m_grid.ToColumnWidth(picture.right - picture.left));
    sheet.SetRowHeight(picture.dataRow, m_grid.ToRowHeight(picture.bottom - picture.top));
    if (picture.dataRow >= 0 && picture.dataColumn >= 0)
        sheet.PlacePicture(
            {id, picture.dataRow, picture.dataColumn, 0, 0, toPixels(0, added.width), toPixels(0, added.height)});
}

void CXLSDocument::MergeCells(CSheet& sheet, const CCellRange& range, const RectRecord* precedingFrame)
{
    // A text that starts inside a range merged before would lie hidden under it: that range gives way to it.
    // One that starts where the range starts takes the range's place, and its text shows.
    if (const CMergedRange* merged = sheet.FindMerge(range.firstRow, range.firstColumn))
    {
        if (merged->firstRow == range.firstRow && merged->firstColumn == range.firstColumn)
            return;
        sheet.CutMergeBefore(range.firstRow, range.firstColumn);
    }
    // Turns the exclusive end into the last cell covered: first 2 and end 5 give 4. An empty span,
    // first 2 and end 2, stays at 2.
    const int lastColumn = range.endColumn > range.firstColumn ? range.endColumn - 1 : range.endColumn;
    const int lastRow = range.endRow > range.firstRow ? range.endRow - 1 : range.endRow;
    // A single cell needs no merge.
    if (lastColumn <= range.firstColumn && lastRow <= range.firstRow)
        return;
    if (precedingFrame)
    {
        // The first cell stands for the merged range: it takes the frame's right and bottom sides as well.
        const int first = sheet.GetCellFormat(range.firstRow, range.firstColumn);
        // The corner cell carries the right and bottom sides that WriteFrameItem gave it, provided
        // the frame covers the same range as the text.
        const int last = sheet.GetCellFormat(lastRow, lastColumn);
        const int format = GetFrameFormat(CopyWholeFrameRecord(*precedingFrame),
                                          [&]
                                          {
                                              const int made = m_book.AddFormat(first);
                                              const CCellFormat& corner = std::as_const(m_book).GetFormat(last);
                                              CCellFormat& look = m_book.GetFormat(made);
                                              look.borders[kBorderRight] = corner.borders[kBorderRight];
                                              look.borders[kBorderBottom] = corner.borders[kBorderBottom];
                                              return made;
                                          });
        sheet.SetCellFormat(range.firstRow, range.firstColumn, format);
    }
    // A range that overlaps one merged before is refused, and its cells stay apart.
    sheet.SetMerge({range.firstRow, lastRow, range.firstColumn, lastColumn});
}
