/*
 * Keeps a workbook in memory: a book owns the sheets and the fonts, formats, strings, formulas and
 * pictures that they refer to by index. Writing to a sheet first checks the position against the
 * limits of the book's format, then finds or creates the cell and stores a value or an index into
 * the book's tables. Each row is a list of cells sorted by column, which lookups and bounds depend
 * on. Merged ranges are kept twice, as a list and as a map from each covered cell to its place in
 * that list, and both must change together. Negative positions are refused quietly, while
 * positions beyond the format's limits throw an exception with a readable message.
 */
#include "components/spreadsheet/book.h"

#include "components/spreadsheet/bitmap_to_png.h"
#include "components/spreadsheet/picture_size.h"
#include "components/spreadsheet/shown_length.h"
#include "platform/format.h"
#include "platform/text.h"

namespace
{
constexpr std::size_t kMaxNumberFormat = 255;
constexpr CStringView kIllegalInSheetNames = u"[]:*?/\\";

// Packs a position into one map key, with the row in the upper half: row 1, column 2 gives
// 0x100000002. The column passes through an unsigned 32-bit type so that no sign bits spill into
// the row.
std::uint64_t CellKey(int row, int column)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32 | static_cast<std::uint32_t>(column);
}

// Inserts commas from the right, so places still to be visited do not move: 1048576 becomes
// 1048,576 and then 1,048,576. The position is signed because a text shorter than three characters
// starts below zero.
CString Grouped(int value)
{
    CString text = Format(u"%d", value);
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(text.size()) - 3; at > 0; at -= 3)
        text.insert(static_cast<std::size_t>(at), u",");
    return text;
}
} // namespace

CBookLimits GetBookLimits(BookKind kind)
{
    if (kind == BookKind::XLS)
        return {.rows = 65536, .columns = 256, .cellFormats = 4000, .fonts = 510};
    return {.rows = 1048576, .columns = 16384, .cellFormats = 64000, .fonts = 1024};
}

// Cuts the name first and then replaces characters one for one, so the result stays within the
// length limit: 'Q1/Q2' with its apostrophes becomes _Q1_Q2_. The ends are looked at after the
// cut, since cutting can leave an apostrophe last. A legal name comes back unchanged, which
// AddSheet uses as its test.
CString MakeLegalSheetName(CStringView name)
{
    CString legal(LeadingCharacters(name, kMaxSheetName));
    for (char16_t& character : legal)
    {
        if (kIllegalInSheetNames.find(character) != CStringView::npos || character < u' ')
            character = u'_';
    }
    // A name may not begin or end with an apostrophe.
    if (!legal.empty() && legal.front() == u'\'')
        legal.front() = u'_';
    if (!legal.empty() && legal.back() == u'\'')
        legal.back() = u'_';
    return legal.empty() ? CString(u"Sheet") : legal;
}

// Has three outcomes: false for a negative position, an exception for one beyond the format's
// limits, and true otherwise. Callers that ignore the result do so for the exception alone and
// must have ruled out negative positions themselves. Messages count rows and columns from one.
bool CSheet::IsWritable(int row, int column) const
{
    if (row < 0 || column < 0)
        return false;
    const CBookLimits& limits = m_book.GetLimits();
    if (row >= limits.rows)
        throw CException(Format(u"The sheet \"%s\" needs row %s, and this workbook format has only %s rows.", m_sName,
                                Grouped(row + 1), Grouped(limits.rows)));
    if (column >= limits.columns)
        throw CException(Format(u"The sheet \"%s\" needs column %s, and this workbook format has only %s columns.",
                                m_sName, Grouped(column + 1), Grouped(limits.columns)));
    return true;
}

// Finds the cell or inserts a blank one at its sorted place, growing the row list as needed. Row
// and column must not be negative. The reference holds only until another cell is inserted into
// the same row or the row list grows.
CSheet::CCell& CSheet::Cell(int row, int column)
{
    IsWritable(row, column);
    if (static_cast<std::size_t>(row) >= m_rows.size())
        m_rows.resize(static_cast<std::size_t>(row) + 1);
    std::vector<CCell>& cells = m_rows[static_cast<std::size_t>(row)];
    const auto column32 = static_cast<std::uint32_t>(column);
    // Cells mostly come from left to right.
    auto place = cells.end();
    // When the last cell lies to the left of the wanted column, the search is skipped and the new
    // cell is appended.
    if (!cells.empty() && cells.back().column >= column32)
        place = std::lower_bound(cells.begin(), cells.end(), column32,
                                 [](const CCell& cell, std::uint32_t value) { return cell.column < value; });
    if (place != cells.end() && place->column == column32)
        return *place;
    // Reached only for a new cell, so overwriting one does not change the book's count.
    ++m_book.CellCount();
    CCell cell{.column = column32, .type = CellType::Blank};
    cell.number = 0;
    return *cells.insert(place, cell);
}

// Unlike Cell, creates nothing and never throws for a position beyond the limits; it gives null
// for whatever was not written. The pointer is subject to the same changes of the row as a
// reference from Cell.
const CSheet::CCell* CSheet::FindCell(int row, int column) const
{
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return nullptr;
    const std::vector<CCell>& cells = m_rows[static_cast<std::size_t>(row)];
    const auto place = std::lower_bound(cells.begin(), cells.end(), static_cast<std::uint32_t>(column),
                                        [](const CCell& cell, std::uint32_t value) { return cell.column < value; });
    return place != cells.end() && place->column == static_cast<std::uint32_t>(column) ? &*place : nullptr;
}

// Common first step of the Write methods, which then fill in the value that belongs to the type.
// The formula mark is left alone, so a value written after SetFormula stands beside the formula
// instead of replacing it.
CSheet::CCell* CSheet::PrepareCell(int row, int column, CellType type, int format)
{
    if (!IsWritable(row, column))
        return nullptr;
    CCell& cell = Cell(row, column);
    cell.type = type;
    // A negative format keeps the one the cell already has, so values can be rewritten without
    // losing their look. A blank cell takes the given format even when it is negative, which
    // clears the old one.
    if (format >= 0 || type == CellType::Blank)
        cell.format = format;
    return &cell;
}

bool CSheet::WriteNumber(int row, int column, double value, int format)
{
    CCell* cell = PrepareCell(row, column, CellType::Number, format);
    if (cell)
        cell->number = value;
    return cell;
}

bool CSheet::WriteString(int row, int column, CStringView text, int format)
{
    // Checked before PrepareCell so that a text that is too long leaves the cell as it was. For a
    // negative position the length does not matter, and the call returns false below.
    if (text.size() > kMaxCellText && IsWritable(row, column))
        throw CException(Format(u"A cell of the sheet \"%s\" holds %s characters, and a cell can hold only %s.",
                                m_sName, Grouped(static_cast<int>(std::min<std::size_t>(text.size(), INT32_MAX))),
                                Grouped(static_cast<int>(kMaxCellText))));
    CCell* cell = PrepareCell(row, column, CellType::String, format);
    if (cell)
        cell->string = m_book.AddString(text);
    return cell;
}

bool CSheet::WriteBoolean(int row, int column, bool value, int format)
{
    CCell* cell = PrepareCell(row, column, CellType::Boolean, format);
    if (cell)
        cell->boolean = value;
    return cell;
}

bool CSheet::WriteBlank(int row, int column, int format)
{
    CCell* cell = PrepareCell(row, column, CellType::Blank, format);
    if (cell)
        cell->number = 0;
    return cell;
}

bool CSheet::WriteError(int row, int column, int code, int format)
{
    CCell* cell = PrepareCell(row, column, CellType::Error, format);
    if (cell)
        cell->error = code;
    return cell;
}

// Marks the cell as a formula without touching its type or value. A cell created here stays blank
// until a result is written, yet GetValueBounds counts it.
bool CSheet::SetFormula(int row, int column, CStringView text)
{
    if (!IsWritable(row, column))
        return false;
    CCell& cell = Cell(row, column);
    cell.isFormula = true;
    // Stored one higher than the index in the book's list; ReadFormula takes the one off again.
    cell.formula = m_book.AddFormulaText(text) + 1;
    return true;
}

// Gives -1 both for a cell that does not exist and for one without a format; GetFormat answers
// that index with the default format.
int CSheet::GetCellFormat(int row, int column) const
{
    const CCell* cell = FindCell(row, column);
    return cell ? cell->format : -1;
}

bool CSheet::SetCellFormat(int row, int column, int format)
{
    // Tested before Cell is called, which would turn a negative row into a huge index.
    if (!IsWritable(row, column))
        return false;
    Cell(row, column).format = format;
    return true;
}

// Sets both end columns and those between them. A negative width marks a column for FitColumns,
// which later replaces it with a measured one. Only the last column needs the limit check, as the
// first is not beyond it.
bool CSheet::SetColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (firstColumn < 0 || lastColumn < firstColumn || !IsWritable(0, lastColumn))
        return false;
    if (static_cast<std::size_t>(lastColumn) >= m_columnWidths.size())
        m_columnWidths.resize(static_cast<std::size_t>(lastColumn) + 1);
    std::fill(m_columnWidths.begin() + firstColumn, m_columnWidths.begin() + lastColumn + 1, width);
    return true;
}

bool CSheet::SetRowHeight(int row, double height)
{
    // Spreadsheet programs take no row taller than 409 points.
    if (!IsWritable(row, 0) || height <= 0 || height > 409.5)
        return false;
    if (static_cast<std::size_t>(row) >= m_rowHeights.size())
        m_rowHeights.resize(static_cast<std::size_t>(row) + 1);
    m_rowHeights[static_cast<std::size_t>(row)] = height;
    return true;
}

// Records a range of at least two cells, both ends included. All its cells are checked before the
// first is marked, so a refused range leaves the map untouched. Time and memory grow with the
// number of cells covered.
bool CSheet::SetMerge(const CMergedRange& range)
{
    if (range.firstRow < 0 || range.firstColumn < 0 || range.lastRow < range.firstRow ||
        range.lastColumn < range.firstColumn ||
        (range.lastRow == range.firstRow && range.lastColumn == range.firstColumn))
        return false;
    // Called for its exception only; negative positions were turned away above.
    IsWritable(range.lastRow, range.lastColumn);
    // Spreadsheet programs reject a file whose merged ranges overlap in any way.
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
        {
            if (m_mapMergedCells.contains(CellKey(row, column)))
                return false;
        }
    }
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        // The list has not grown yet, so its size is the index the new range is about to get.
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            m_mapMergedCells.emplace(CellKey(row, column), m_listMerges.size());
    }
    m_listMerges.push_back(range);
    return true;
}

// Finds the range from any cell it covers, not just its first. The pointer goes into the list and
// must not be kept across SetMerge or CutMergeBefore.
const CMergedRange* CSheet::FindMerge(int row, int column) const
{
    if (row < 0 || column < 0)
        return nullptr;
    const auto found = m_mapMergedCells.find(CellKey(row, column));
    return found == m_mapMergedCells.end() ? nullptr : &m_listMerges[found->second];
}

// Shortens the merged range covering this cell so that it ends before it. Nothing happens when the
// cell is not merged or is the first of its range. A range over rows 0 to 2 cut at row 2 keeps
// rows 0 and 1, whatever the column; only a cut in the first row shortens the columns instead.
void CSheet::CutMergeBefore(int row, int column)
{
    const auto found = m_mapMergedCells.find(CellKey(row, column));
    if (found == m_mapMergedCells.end())
        return;
    const std::size_t index = found->second;
    // A copy, because the list entry is overwritten below while the old extent is still in use.
    const CMergedRange range = m_listMerges[index];
    if (row == range.firstRow && column == range.firstColumn)
        return;
    CMergedRange kept = range;
    if (row > range.firstRow)
        kept.lastRow = row - 1;
    else
        kept.lastColumn = column - 1;
    // Cells cut off leave the map, so they count as unmerged and can be merged anew.
    for (int place = range.firstRow; place <= range.lastRow; ++place)
    {
        for (int across = range.firstColumn; across <= range.lastColumn; ++across)
        {
            if (place > kept.lastRow || across > kept.lastColumn)
                m_mapMergedCells.erase(CellKey(place, across));
        }
    }
    m_listMerges[index] = kept;
    if (kept.lastRow > kept.firstRow || kept.lastColumn > kept.firstColumn)
        return;
    // One cell is no merge: the last range takes its place in the list.
    m_mapMergedCells.erase(CellKey(kept.firstRow, kept.firstColumn));
    const std::size_t last = m_listMerges.size() - 1;
    // Moving the last range into the gap changes the index of that range alone, so only its cells
    // need new map entries. Erasing from the middle would shift every later index.
    if (index != last)
    {
        const CMergedRange& moved = m_listMerges[last];
        for (int place = moved.firstRow; place <= moved.lastRow; ++place)
        {
            for (int across = moved.firstColumn; across <= moved.lastColumn; ++across)
                m_mapMergedCells[CellKey(place, across)] = index;
        }
        m_listMerges[index] = moved;
    }
    m_listMerges.pop_back();
}

// Row 0 is refused, having no row before it to break from. Repeating a break succeeds without
// storing it twice, and the list keeps the order of the calls, not that of the rows.
bool CSheet::SetHorizontalPageBreak(int row)
{
    if (row <= 0 || !IsWritable(row, 0))
        return false;
    if (std::find(m_listPageBreaks.begin(), m_listPageBreaks.end(), row) == m_listPageBreaks.end())
        m_listPageBreaks.push_back(row);
    return true;
}

// Empty means that no cell was ever created here, while Blank is an existing cell without a value,
// such as one that only carries a format.
CellType CSheet::GetCellType(int row, int column) const
{
    const CCell* cell = FindCell(row, column);
    return cell ? cell->type : CellType::Empty;
}

CString CSheet::ReadString(int row, int column) const
{
    const CCell* cell = FindCell(row, column);
    return cell && cell->type == CellType::String ? m_book.GetString(cell->string) : CString();
}

// A cell of another type reads as 0, just like a missing one; GetCellType tells them apart from a
// real zero. ReadString and ReadBoolean behave alike, with an empty text and false.
double CSheet::ReadNumber(int row, int column) const
{
    const CCell* cell = FindCell(row, column);
    return cell && cell->type == CellType::Number ? cell->number : 0;
}

bool CSheet::ReadBoolean(int row, int column) const
{
    const CCell* cell = FindCell(row, column);
    return cell && cell->type == CellType::Boolean && cell->boolean;
}

std::optional<CString> CSheet::ReadFormula(int row, int column) const
{
    const CCell* cell = FindCell(row, column);
    if (!cell || !cell->isFormula)
        return std::nullopt;
    return m_book.GetFormulaText(cell->formula - 1);
}

// Finds the smallest rectangle around the cells that the given test accepts. As rows are sorted by
// column, the first match from either end gives the row's outermost columns. The last row and
// column are exclusive: a single cell at row 2, column 3 gives rows 2 to 3 and columns 3 to 4.
// Without a match the bounds stay as constructed.
template <class Counts>
CCellBounds CSheet::GetBounds(Counts&& counts) const
{
    CCellBounds bounds;
    bool found = false;
    for (std::size_t row = 0; row < m_rows.size(); ++row)
    {
        const std::vector<CCell>& cells = m_rows[row];
        const auto first = std::find_if(cells.begin(), cells.end(), counts);
        if (first == cells.end())
            continue;
        const auto last = std::find_if(cells.rbegin(), cells.rend(), counts);
        const int firstColumn = static_cast<int>(first->column), endColumn = static_cast<int>(last->column) + 1;
        if (!found)
        {
            // The zero for the last row is only a filler, replaced right after this block.
            bounds = {static_cast<int>(row), 0, firstColumn, endColumn};
            found = true;
        }
        bounds.lastRow = static_cast<int>(row) + 1;
        bounds.firstColumn = std::min(bounds.firstColumn, firstColumn);
        bounds.lastColumn = std::max(bounds.lastColumn, endColumn);
    }
    return bounds;
}

// Leaves out cells that carry nothing but a format, which GetCellBounds includes.
CCellBounds CSheet::GetValueBounds() const
{
    return GetBounds([](const CCell& cell) { return cell.type != CellType::Blank || cell.isFormula; });
}

CCellBounds CSheet::GetCellBounds() const
{
    return GetBounds([](const CCell&) { return true; });
}

// Gives an empty text when the format's number format is not among the book's custom ones.
CString CSheet::GetNumberFormatCode(int format) const
{
    const CBook& book = m_book;
    return book.GetCustomNumberFormat(book.GetFormat(format).numberFormat).value_or(CString());
}

// Replaces negative column widths with measured ones and leaves the others alone, so it belongs
// after the cells are written; a second call does not measure again. A longest text of 10 gives
// 11.5, one of 300 is held at 255, and a column with nothing to measure gets 0. Only strings and
// numbers are measured.
void CSheet::FitColumns()
{
    constexpr double kPadding = 1.5, kWidest = 255;
    std::vector<std::size_t> longest(m_columnWidths.size());
    for (const std::vector<CCell>& cells : m_rows)
    {
        for (const CCell& cell : cells)
        {
            if (cell.column >= m_columnWidths.size() || m_columnWidths[cell.column] >= 0)
                continue;
            std::size_t length = 0;
            if (cell.type == CellType::String)
            {
                // The longest of its lines.
                CStringView text = m_book.GetString(cell.string);
                for (std::size_t start = 0; start <= text.size();)
                {
                    // Without a further line break the end is the text's size, and the next start
                    // lies beyond it, which ends the loop.
                    const std::size_t end = std::min(text.find(u'\n', start), text.size());
                    length = std::max(length, GetShownTextLength(text.substr(start, end - start)));
                    start = end + 1;
                }
            }
            else if (cell.type == CellType::Number)
                length = GetShownNumberLength(cell.number, GetNumberFormatCode(cell.format));
            longest[cell.column] = std::max(longest[cell.column], length);
        }
    }
    for (std::size_t column = 0; column < m_columnWidths.size(); ++column)
    {
        if (m_columnWidths[column] < 0)
            m_columnWidths[column] =
                longest[column] == 0 ? 0 : std::min(kWidest, static_cast<double>(longest[column]) + kPadding);
    }
}

CBook::CBook(BookKind kind) : m_kind(kind), m_limits(GetBookLimits(kind))
{
    Clear();
}

// Brings the book back to its state after construction, keeping its kind and limits. The sheets
// are destroyed, so pointers from AddSheet and GetSheet become invalid.
void CBook::Clear()
{
    m_listSheets.clear();
    // One font must remain, as AddFont and SetDefaultFont use the front of the list without
    // checking.
    m_listFonts.assign(1, CSheetFont{});
    m_listFormats.clear();
    m_listNumberFormats.clear();
    m_mapNumberFormats.clear();
    m_listPictures.clear();
    m_mapStrings.clear();
    m_strings.clear();
    m_formulas.clear();
    m_nCells = 0;
}

// Without the check the name is taken as it stands, even if illegal or already in use. With it,
// null is returned for a name that is empty, too long, illegal or equal to another one apart from
// case. The sheet is held by a pointer of its own, so its address survives the adding of more
// sheets.
CSheet* CBook::AddSheet(CStringView name, bool checked)
{
    if (!checked)
        return m_listSheets.emplace_back(std::make_unique<CSheet>(*this, CString(name))).get();
    if (name.empty() || name.size() > kMaxSheetName || MakeLegalSheetName(name) != name)
        return nullptr;
    for (const auto& sheet : m_listSheets)
    {
        if (ToLower(sheet->GetName()) == ToLower(name))
            return nullptr;
    }
    return m_listSheets.emplace_back(std::make_unique<CSheet>(*this, CString(name))).get();
}

CSheet* CBook::GetSheet(std::size_t index)
{
    return index < m_listSheets.size() ? m_listSheets[index].get() : nullptr;
}

const CSheet* CBook::GetSheet(std::size_t index) const
{
    return index < m_listSheets.size() ? m_listSheets[index].get() : nullptr;
}

// Copies the template, or the default font as it is at that moment for a negative index; a later
// SetDefaultFont does not reach the copy.
int CBook::AddFont(int templateFont)
{
    const CSheetFont font = templateFont >= 0 ? GetFont(templateFont) : m_listFonts.front();
    m_listFonts.push_back(font);
    return static_cast<int>(m_listFonts.size() - 1);
}

void CBook::SetDefaultFont(CStringView face, double size)
{
    m_listFonts.front().face = face;
    m_listFonts.front().size = size;
}

int CBook::AddFormat(int templateFormat)
{
    const CCellFormat format = templateFormat >= 0 ? GetFormat(templateFormat) : CCellFormat{};
    m_listFormats.push_back(format);
    return static_cast<int>(m_listFormats.size() - 1);
}

// An index outside the list gives a shared default instead of failing, so cells without a format
// need no special case.
const CCellFormat& CBook::GetFormat(int index) const
{
    static const CCellFormat kDefault;
    return index >= 0 && static_cast<std::size_t>(index) < m_listFormats.size()
               ? m_listFormats[static_cast<std::size_t>(index)]
               : kDefault;
}

// Gives the same id for the same text. An empty text or one longer than 255 characters gives 0 and
// is not stored.
int CBook::AddCustomNumberFormat(CStringView text)
{
    if (text.empty() || text.size() > kMaxNumberFormat)
        return 0;
    if (const auto known = m_mapNumberFormats.find(CString(text)); known != m_mapNumberFormats.end())
        return known->second;
    const int id = m_listNumberFormats.empty() ? kFirstCustomNumberFormat : m_listNumberFormats.back().first + 1;
    SetCustomNumberFormat(id, text);
    return id;
}

void CBook::SetCustomNumberFormat(int id, CStringView text)
{
    m_listNumberFormats.emplace_back(id, CString(text));
    // A text that is already known keeps its first id here, even though the list above gains
    // another entry.
    m_mapNumberFormats.emplace(CString(text), id);
}

std::optional<CString> CBook::GetCustomNumberFormat(int id) const
{
    for (const auto& [known, text] : m_listNumberFormats)
    {
        if (known == id)
            return text;
    }
    return std::nullopt;
}

// Bitmaps become PNG first, and other bytes pass through unchanged to the size check. Returns the
// picture's index, or -1 when no size can be read, in which case nothing is stored.
int CBook::AddPicture(CByteArray bytes)
{
    if (std::optional<CByteArray> png = ConvertBitmapToPNG(bytes))
        bytes = std::move(*png);
    const std::optional<CPictureSize> size = GetPictureSize(bytes);
    if (!size)
        return -1;
    m_listPictures.push_back({std::move(bytes), size->isJPEG, size->width, size->height});
    return static_cast<int>(m_listPictures.size() - 1);
}

// Equal texts share one entry, and cells hold only its index, so changing a stored string would
// change each cell that uses it.
std::uint32_t CBook::AddString(CStringView text)
{
    if (const auto known = m_mapStrings.find(text); known != m_mapStrings.end())
        return known->second;
    const auto index = static_cast<std::uint32_t>(m_strings.size());
    m_mapStrings.emplace(m_strings.emplace_back(text), index);
    return index;
}

// Formulas, unlike strings, are stored once per call without looking for equal ones. The index
// counts from zero.
std::uint32_t CBook::AddFormulaText(CStringView text)
{
    m_formulas.emplace_back(text);
    return static_cast<std::uint32_t>(m_formulas.size() - 1);
}
