// BIFF8 workbook streams in a compound file.
#include "components/spreadsheet/biff_drawing.h"
#include "components/spreadsheet/biff_fields.h"
#include "components/spreadsheet/biff_records.h"
#include "components/spreadsheet/book_codecs.h"
#include "components/spreadsheet/compound_files.h"
#include "components/spreadsheet/stored_styles.h"
#include "platform/encoding.h"
#include "platform/little_endian.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <map>
#include <utility>

namespace
{
// Rows go out in blocks of this many: the ROW records of a block first, then its cells, as
// WriteRowsAndCells does.
constexpr std::size_t kRowsPerBlock = 32;
// A merge takes eight bytes after the record's two-byte count, so a full record holds 2 + 1026 × 8
// = 8210 bytes and stays within kMaxRecordData.
constexpr std::size_t kMostMergesPerRecord = 1026;
// Colour indexes in records are palette positions plus 8, so the 56 entries have the indexes 8 to
// 63, which fit the seven-bit colour fields of the XF record.
constexpr int kPaletteSize = 56, kFirstPaletteIndex = 8;

/// A sheet window's options: grid lines, headings, zeros, the default grid colour and outline symbols shown.
constexpr std::uint16_t kWindowShown = 0x00B6;
constexpr std::uint16_t kWindowSelected = 0x0200;
constexpr std::uint16_t kWindowActive = 0x0400;

/// The spreadsheet programs' standard palette, which a book changes where it needs other colours.
constexpr COLORREF kStandardPalette[kPaletteSize] = {
    0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x000080, 0x008000,
    0x800000, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x808080, 0xFF9999, 0x663399, 0xCCFFFF, 0xFFFFCC,
    0x660066, 0x8080FF, 0xCC6600, 0xFFCCCC, 0x800000, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x800080, 0x000080,
    0x808000, 0xFF0000, 0xFFCC00, 0xFFFFCC, 0xCCFFCC, 0x99FFFF, 0xFFCC99, 0xCC99FF, 0xFF99CC, 0x99CCFF,
    0xFF6633, 0xCCCC33, 0x00CC99, 0x00CCFF, 0x0099FF, 0x0066FF, 0x996666, 0x969696, 0x663300, 0x669933,
    0x003300, 0x003333, 0x003399, 0x663399, 0x993333, 0x333333};

/// Up to 56 colours: those of the standard palette that the book uses stay, the others give way to its own.
class CPalette
{
public:
    // Registers a colour before Settle. The top byte is dropped, here and in IndexOf, so that both
    // look up the same key; a colour used twice keeps one entry, whose place is 0 until Settle
    // assigns it.
    void Use(COLORREF color) { m_used.emplace(color & 0xFFFFFF, 0); }

    // Gives each registered colour a place in three passes: colours the standard palette has keep
    // their place there, the missing ones take over unused places, and those that find no room
    // share the nearest colour. It must run after the last Use and before IndexOf or Colors is
    // relied on.
    void Settle()
    {
        std::copy(std::begin(kStandardPalette), std::end(kStandardPalette), m_colors.begin());
        std::vector<bool> taken(kPaletteSize, false);
        std::vector<COLORREF> missing;
        for (auto& [color, index] : m_used)
        {
            // The standard palette holds some colours twice. The search stops at the first, so the
            // later copy counts as unused and may be replaced.
            const auto* found = std::find(m_colors.begin(), m_colors.end(), color);
            if (found != m_colors.end())
            {
                index = static_cast<int>(found - m_colors.begin());
                taken[static_cast<std::size_t>(index)] = true;
            }
            else
                missing.push_back(color);
        }
        // The eight basic colours stay in any case; the rest of the palette makes room from its end.
        int free = kPaletteSize - 1;
        for (const COLORREF color : missing)
        {
            // Skips places that the book's standard colours hold. If the last entry, 55, is in
            // use, the first missing colour goes to 54 and the next search starts at 53.
            while (free >= 8 && taken[static_cast<std::size_t>(free)])
                --free;
            // With every place from 8 up taken, the remaining colours keep index 0 and are matched
            // by the last pass.
            if (free < 8)
                break;
            m_colors[static_cast<std::size_t>(free)] = color;
            taken[static_cast<std::size_t>(free)] = true;
            m_used[color] = free--;
        }
        // Runs once the palette is final, so that a colour without a place can also match one of
        // the book's own colours. Such a colour still has index 0, where a different colour
        // stands, and the comparison detects this.
        for (auto& [color, index] : m_used)
        {
            if (m_colors[static_cast<std::size_t>(index)] != color)
                index = Nearest(color);
        }
    }

    // Returns the index as records store it: place 0 gives 8, place 55 gives 63. A colour that was
    // never registered gets 8, the first entry.
    std::uint16_t IndexOf(COLORREF color) const
    {
        const auto found = m_used.find(color & 0xFFFFFF);
        return static_cast<std::uint16_t>(kFirstPaletteIndex + (found != m_used.end() ? found->second : 0));
    }

    const std::array<COLORREF, kPaletteSize>& Colors() const { return m_colors; }

private:
    // Compares squared distances in red, green and blue, which order colours as the real distances
    // would without a square root. The largest, 3 × 255² = 195075, fits a long; on a tie the lower
    // place wins.
    int Nearest(COLORREF color) const
    {
        int best = 0;
        long bestDistance = LONG_MAX;
        for (int index = 0; index < kPaletteSize; ++index)
        {
            const COLORREF other = m_colors[static_cast<std::size_t>(index)];
            const long red = GetRValue(color) - GetRValue(other), green = GetGValue(color) - GetGValue(other),
                       blue = GetBValue(color) - GetBValue(other);
            const long distance = red * red + green * green + blue * blue;
            if (distance < bestDistance)
            {
                best = index;
                bestDistance = distance;
            }
        }
        return best;
    }

    std::array<COLORREF, kPaletteSize> m_colors{};
    std::map<COLORREF, int> m_used;
};

// The enumerators' values are written unchanged, so they must equal BIFF's line style codes and
// stay below 16: WriteFormats packs each into four bits.
std::uint16_t BorderCode(BorderStyle style)
{
    return static_cast<std::uint16_t>(style);
}

std::uint8_t HorizontalCode(HorizontalAlignment alignment)
{
    // Indexed by the enumerator's value, which must be 0 to 4. The last one maps to 5 because
    // BIFF's code 4 means fill. A new alignment needs an entry here.
    constexpr std::uint8_t kCodes[] = {0, 1, 2, 3, 5};
    return kCodes[static_cast<int>(alignment)];
}

// Builds the whole workbook stream in memory: a globals substream with the fonts, formats,
// palette, sheet list and shared strings, then one substream for each sheet. Cells refer to the
// globals by number, so the tables are settled first and the sheets use the same lookups. The book
// is held by reference and must outlive the writer.
class CBiffWriter
{
public:
    explicit CBiffWriter(const CBook& book) : m_book(book), m_styles(CollectStyles(book)) {}

    // Call this once for each writer: it moves the finished bytes out of the stream, and the sheet
    // offsets and string numbers gathered on the way are not reset.
    CByteArray Write()
    {
        // FONT and XF records contain palette indexes, so the palette must be settled before
        // WriteGlobals writes the first of them.
        SettlePalette();
        WriteGlobals();
        for (std::size_t index = 0; index < m_book.GetSheetCount(); ++index)
        {
            // The sheet's place in the stream goes into its BOUNDSHEET record.
            WriteLittleEndian(m_stream.Bytes(), m_listSheetOffsets[index], static_cast<std::uint32_t>(m_stream.Size()));
            WriteSheet(*m_book.GetSheet(index), index);
        }
        return std::move(m_stream.Bytes());
    }

private:
    // Registers the same colours that WriteFonts and WriteFormats look up later. A colour field
    // added to those records must be registered here too, or IndexOf answers with the first entry.
    void SettlePalette()
    {
        for (const CSheetFont& font : m_styles.fonts)
            m_palette.Use(font.color);
        for (const CCellFormat& format : m_styles.formats)
        {
            m_palette.Use(format.patternForeground);
            m_palette.Use(format.patternBackground);
            for (const CBorder& border : format.borders)
                m_palette.Use(border.color);
        }
        m_palette.Settle();
    }

    void WriteBof(std::uint16_t substream)
    {
        m_stream.Add(BiffRecord::Bof,
                     CFields().U16(kBiff8Version).U16(substream).U16(0x0DBB).U16(0x07CC).U32(0).U32(6).View());
    }

    void WriteGlobals()
    {
        WriteBof(kGlobalsSubstream);
        m_stream.Add(BiffRecord::CodePage, CFields().U16(1200).View());
        // The sixth value, 0, is the active sheet and the eighth, 1, the number of selected
        // sheets. Both agree with WriteSheet, which marks the first sheet alone as selected and
        // active.
        m_stream.Add(BiffRecord::Window1,
                     CFields().U16(0).U16(0).U16(0x4000).U16(0x2000).U16(0x38).U16(0).U16(0).U16(1).U16(600).View());
        // Zero chooses the 1900 date system, by which readers turn the serial numbers in date
        // cells into dates.
        m_stream.Add(BiffRecord::DateMode, CFields().U16(0).View());
        WriteFonts();
        for (const auto& [id, text] : m_book.GetCustomNumberFormats())
            m_stream.Add(BiffRecord::Format, CFields().U16(static_cast<std::uint32_t>(id)).Text(text, true).View());
        WriteFormats();
        m_stream.Add(BiffRecord::Style, CFields().U16(0x8000).U8(0).U8(0xFF).View());
        WritePalette();
        for (std::size_t index = 0; index < m_book.GetSheetCount(); ++index)
        {
            CFields fields;
            fields.U32(0).U8(0).U8(0).Text(m_book.GetSheet(index)->GetName(), false);
            // The position must be taken before the record is added. The four bytes skipped are
            // the record's type and length, so it points at the leading 32-bit zero that Write
            // overwrites: a record starting at 1000 gives 1004.
            m_listSheetOffsets.push_back(m_stream.Size() + 4);
            m_stream.Add(BiffRecord::BoundSheet, fields.View());
        }
        WriteDrawingGroup(m_stream, m_book);
        // This numbers all strings before any sheet is written, so the cells find their strings
        // already numbered.
        WriteSharedStrings();
        m_stream.Add(BiffRecord::EndOfFile, {});
    }

    /// Font 4 does not exist in BIFF: the default font fills the first four places, and the others follow.
    static std::uint16_t FontIndex(int stored) { return static_cast<std::uint16_t>(stored == 0 ? 0 : stored + 4); }

    // Writes the records in the order that FontIndex counts on. The font list must not be empty,
    // as its first entry is the default font.
    void WriteFonts()
    {
        const auto write = [this](const CSheetFont& font)
        {
            // Font heights are in twentieths of a point: 10.5 points become 210. Weights 700 and
            // 400 are bold and normal, and bold is also set as a flag.
            CFields fields;
            fields.U16(static_cast<std::uint32_t>(std::lround(font.size * 20)))
                .U16((font.bold ? 0x01 : 0) | (font.italic ? 0x02 : 0) | (font.strikeOut ? 0x08 : 0))
                .U16(m_palette.IndexOf(font.color))
                .U16(font.bold ? 700 : 400)
                .U16(0)
                .U8(font.underline ? 1 : 0)
                .U8(0)
                .U8(1) // the default character set
                .U8(0)
                .Text(font.face, false);
            m_stream.Add(BiffRecord::Font, fields.View());
        };
        // The four copies take indexes 0 to 3. Stored font 1 is then the fifth record, which BIFF
        // calls 5 because it skips 4, and FontIndex(1) gives just that.
        for (int copy = 0; copy < 4; ++copy)
            write(m_styles.fonts.front());
        for (std::size_t index = 1; index < m_styles.fonts.size(); ++index)
            write(m_styles.fonts[index]);
    }

    void WriteFormats()
    {
        // The fifteen style formats that every book has, then the cell formats.
        for (int style = 0; style < kDefaultCellXf; ++style)
            m_stream.Add(BiffRecord::Xf, CFields()
                                             .U16(0)
                                             .U16(0)
                                             .U16(0xFFF5)
                                             .U8(0x20)
                                             .U8(0)
                                             .U8(0)
                                             .U8(style == 0 ? 0 : 0xF4)
                                             .U32(0)
                                             .U32(0)
                                             .U16(0x20C0)
                                             .View());
        // Stored format n becomes XF record 15 + n, the number that XfOf computes, so these
        // records must keep the order of m_styles.formats.
        for (const CCellFormat& format : m_styles.formats)
        {
            // Four line styles of four bits each, for left, right, top and bottom, then the left
            // colour from bit 16 and the right from bit 23. Left and right borders of style 1 in
            // black, index 8, with no others, give 0x04080011.
            const std::uint32_t border1 =
                BorderCode(format.borders[kBorderLeft].style) | BorderCode(format.borders[kBorderRight].style) << 4 |
                BorderCode(format.borders[kBorderTop].style) << 8 |
                BorderCode(format.borders[kBorderBottom].style) << 12 |
                static_cast<std::uint32_t>(m_palette.IndexOf(format.borders[kBorderLeft].color)) << 16 |
                static_cast<std::uint32_t>(m_palette.IndexOf(format.borders[kBorderRight].color)) << 23;
            const bool isFilled = format.pattern != FillPattern::None;
            // Holds the top colour from bit 0, the bottom colour from bit 7 and the fill pattern
            // from bit 26. Pattern 1 is solid, and any pattern other than None is written as such.
            const std::uint32_t border2 =
                m_palette.IndexOf(format.borders[kBorderTop].color) |
                static_cast<std::uint32_t>(m_palette.IndexOf(format.borders[kBorderBottom].color)) << 7 |
                (isFilled ? 1U << 26 : 0U);
            // The foreground is in bits 0 to 6 and the background in bits 7 to 13. Without a fill
            // they are 64 and 65, the automatic colours outside the palette; together they make
            // 0x20C0, the same value as in the style formats.
            const std::uint32_t fill =
                isFilled ? m_palette.IndexOf(format.patternForeground) |
                               static_cast<std::uint32_t>(m_palette.IndexOf(format.patternBackground)) << 7
                         : 0x40 | 0x41 << 7;
            // BIFF counts 0 to 90 degrees upwards and uses 91 to 180 for downward angles. The
            // value is passed on in that scale; clamping keeps it within the byte and away from
            // 255, which would mean stacked letters.
            const int rotation = std::clamp(format.rotation, 0, 180);
            m_stream.Add(BiffRecord::Xf, CFields()
                                             .U16(FontIndex(format.font))
                                             .U16(static_cast<std::uint32_t>(format.numberFormat))
                                             .U16(0x0001)
                                             .U8(HorizontalCode(format.horizontal) | (format.wrap ? 0x08 : 0) |
                                                 static_cast<int>(format.vertical) << 4)
                                             .U8(static_cast<std::uint32_t>(rotation))
                                             .U8(0)
                                             .U8(0xFC)
                                             .U32(border1)
                                             .U32(border2)
                                             .U16(fill)
                                             .View());
        }
    }

    // Writes each colour as red, green, blue and a zero byte. The position in this list, plus 8,
    // is the index that IndexOf hands out.
    void WritePalette()
    {
        CFields fields;
        fields.U16(kPaletteSize);
        for (const COLORREF color : m_palette.Colors())
            fields.U8(GetRValue(color)).U8(GetGValue(color)).U8(GetBValue(color)).U8(0);
        m_stream.Add(BiffRecord::Palette, fields.View());
    }

    /// Strings split across records start their next piece with the flags byte again.
    void WriteSharedStrings()
    {
        // The first pass numbers each distinct string in the order of its first use and counts
        // every use, since the table starts with both totals. Cells holding "a", "b", "a" give 3
        // uses and 2 strings. A book without strings still gets a table, with two zeros.
        std::uint32_t uses = 0;
        for (std::size_t index = 0; index < m_book.GetSheetCount(); ++index)
        {
            for (const auto& row : m_book.GetSheet(index)->GetRows())
            {
                for (const CSheet::CCell& cell : row)
                {
                    if (cell.type == CellType::String)
                    {
                        StoredString(cell.string);
                        ++uses;
                    }
                }
            }
        }
        // The table is cut into record-sized pieces here rather than left to the stream, because a
        // cut inside a string needs the extra flags byte.
        std::vector<CByteArray> records(1);
        AppendLittleEndian(records.back(), uses);
        AppendLittleEndian(records.back(), static_cast<std::uint32_t>(m_listStrings.size()));
        struct CBucket
        {
            std::size_t record, offset;
        };
        std::vector<CBucket> buckets;
        constexpr std::size_t kStringsPerBucket = 8;
        for (std::size_t number = 0; number < m_listStrings.size(); ++number)
        {
            const CString& text = m_book.GetString(m_listStrings[number]);
            // Keeps a string's three-byte head, its length and flags, in one record with room for
            // a first character. At 8219 bytes it just fits, as 8219 + 5 = 8224; at 8220 the
            // string opens a new record, which then begins with the head and no extra flags byte.
            if (records.back().size() + 3 + 2 > kMaxRecordData)
                records.emplace_back();
            // Must come after the possible change of record and before the head is appended, so
            // that the bucket points at the first byte of its string.
            if (number % kStringsPerBucket == 0)
                buckets.push_back({records.size() - 1, records.back().size()});
            AppendLittleEndian(records.back(), static_cast<std::uint16_t>(text.size()));
            // Flag 1 says that the characters are stored as 16-bit units; each continued piece
            // repeats it.
            records.back().push_back(1);
            for (std::size_t at = 0; at < text.size(); ++at)
            {
                // A CONTINUE record starts the rest of the string afresh, and readers decode each piece on its
                // own: a surrogate pair stays in one piece.
                const bool pair = IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
                if (records.back().size() + (pair ? 4 : 2) > kMaxRecordData)
                {
                    records.emplace_back();
                    records.back().push_back(1);
                }
                AppendLittleEndian(records.back(), static_cast<std::uint16_t>(text[at]));
                if (pair)
                    AppendLittleEndian(records.back(), static_cast<std::uint16_t>(text[++at]));
            }
        }
        // Stream positions are known only now, as the records are added. Each is taken before its
        // record, so it points at the four-byte record header.
        std::vector<std::size_t> recordStarts;
        for (std::size_t index = 0; index < records.size(); ++index)
        {
            recordStarts.push_back(m_stream.Size());
            m_stream.Add(index == 0 ? BiffRecord::Sst : BiffRecord::Continue, records[index]);
        }
        // The index lets readers jump to every eighth string. An entry has the string's position
        // in the stream, its offset from the start of its record, header included, and a zero.
        // With the table's record at 5000, the first string follows the header and two counts, so
        // its entry holds 5012 and 12.
        CFields extension;
        extension.U16(kStringsPerBucket);
        for (const CBucket& bucket : buckets)
            extension.U32(static_cast<std::uint32_t>(recordStarts[bucket.record] + 4 + bucket.offset))
                .U16(static_cast<std::uint32_t>(4 + bucket.offset))
                .U16(0);
        m_stream.Add(BiffRecord::ExtSst, extension.View());
    }

    // Turns a string's number in the book into its number in the shared table, adding it on first
    // sight. Book strings 7, 3, 7 give 0, 1, 0. Once the table is written a new string would get a
    // number the table lacks, so WriteSharedStrings must visit the same cells as WriteCell.
    std::uint32_t StoredString(std::uint32_t bookIndex)
    {
        const auto [place, isNew] =
            m_mapStringIndexes.emplace(bookIndex, static_cast<std::uint32_t>(m_listStrings.size()));
        if (isNew)
            m_listStrings.push_back(bookIndex);
        return place->second;
    }

    // The fifteen style formats come first in the stream, so a cell format's number is shifted
    // past them.
    std::uint16_t XfOf(int format) const { return static_cast<std::uint16_t>(kDefaultCellXf + m_styles.Of(format)); }

    void WriteSheet(const CSheet& sheet, std::size_t index)
    {
        WriteBof(kWorksheetSubstream);
        const CPrintSetup& setup = sheet.GetPrintSetup();
        m_stream.Add(BiffRecord::DefaultRowHeight, CFields().U16(0).U16(300).View());
        WritePageBreaks(sheet);
        // A sheet without a header or footer still gets the record, with no data in it.
        m_stream.Add(BiffRecord::Header,
                     setup.header.empty() ? CByteView() : CFields().Text(setup.header, true).View());
        m_stream.Add(BiffRecord::Footer,
                     setup.footer.empty() ? CByteView() : CFields().Text(setup.footer, true).View());
        // Margins are in inches.
        m_stream.Add(BiffRecord::LeftMargin, CFields().Double(setup.marginLeft).View());
        m_stream.Add(BiffRecord::RightMargin, CFields().Double(setup.marginRight).View());
        m_stream.Add(BiffRecord::TopMargin, CFields().Double(setup.marginTop).View());
        m_stream.Add(BiffRecord::BottomMargin, CFields().Double(setup.marginBottom).View());
        // The scale is limited to the 10 to 400 percent that BIFF allows. In the options word, the
        // value 2 means portrait, so landscape is written as 0.
        m_stream.Add(BiffRecord::Setup, CFields()
                                            .U16(static_cast<std::uint32_t>(setup.paperSize))
                                            .U16(static_cast<std::uint32_t>(std::clamp(setup.printZoom, 10, 400)))
                                            .U16(1)
                                            .U16(1)
                                            .U16(1)
                                            .U16(setup.landscape ? 0 : 2)
                                            .U16(600)
                                            .U16(600)
                                            .Double(setup.headerMargin)
                                            .Double(setup.footerMargin)
                                            .U16(1)
                                            .View());
        m_stream.Add(BiffRecord::DefColWidth, CFields().U16(8).View());
        WriteColumns(sheet);
        const CCellBounds bounds = sheet.GetCellBounds();
        m_stream.Add(BiffRecord::Dimensions, CFields()
                                                 .U32(static_cast<std::uint32_t>(bounds.firstRow))
                                                 .U32(static_cast<std::uint32_t>(bounds.lastRow))
                                                 .U16(static_cast<std::uint32_t>(bounds.firstColumn))
                                                 .U16(static_cast<std::uint32_t>(bounds.lastColumn))
                                                 .U16(0)
                                                 .View());
        WriteRowsAndCells(sheet);
        // Drawings are numbered 1, 2, 3 in sheet order; a sheet without pictures uses up no
        // number.
        if (!sheet.GetPictures().empty())
            WriteDrawing(m_stream, m_book, sheet, ++m_nDrawing);
        // Only the active sheet is selected: a program opens sheets that are all selected as a group, and an edit
        // of one then changes them all.
        const std::uint16_t options = index == 0 ? kWindowShown | kWindowSelected | kWindowActive : kWindowShown;
        m_stream.Add(BiffRecord::Window2,
                     CFields().U16(options).U16(0).U16(0).U16(64).U16(0).U16(0).U16(0).U32(0).View());
        // The zoom is stored as a fraction, 150 percent as 150 over 100. At 100 percent the record
        // is left out, as that is what readers assume.
        if (setup.zoom != 100)
            m_stream.Add(BiffRecord::Scl,
                         CFields().U16(static_cast<std::uint32_t>(std::clamp(setup.zoom, 10, 400))).U16(100).View());
        WriteMerges(sheet);
        m_stream.Add(BiffRecord::EndOfFile, {});
    }

    void WritePageBreaks(const CSheet& sheet)
    {
        // Sorts a copy, since the sheet is read-only here and BIFF wants the breaks in ascending
        // order. Each break spans columns 0 to 255, the full width of a BIFF8 sheet: breaks at 40
        // and 20 are written as 20, 0, 255, then 40, 0, 255.
        std::vector<int> breaks = sheet.GetPageBreaks();
        if (breaks.empty())
            return;
        std::sort(breaks.begin(), breaks.end());
        CFields fields;
        fields.U16(static_cast<std::uint32_t>(breaks.size()));
        for (const int row : breaks)
            fields.U16(static_cast<std::uint32_t>(row)).U16(0).U16(255);
        m_stream.Add(BiffRecord::HorizontalPageBreaks, fields.View());
    }

    void WriteColumns(const CSheet& sheet)
    {
        const std::vector<double>& widths = sheet.GetColumnWidths();
        for (std::size_t column = 0; column < widths.size(); ++column)
        {
            // A width of zero or less means none was set, and the column falls back to the
            // DEFCOLWIDTH record.
            if (widths[column] <= 0)
                continue;
            // Widths are in 1/256 of a character, so 8.5 becomes 2176. The cap of 255 gives 65280,
            // which fits 16 bits; 256 would not. Each record covers a single column.
            m_stream.Add(BiffRecord::ColInfo,
                         CFields()
                             .U16(static_cast<std::uint32_t>(column))
                             .U16(static_cast<std::uint32_t>(column))
                             .U16(static_cast<std::uint32_t>(std::lround(std::min(widths[column], 255.0) * 256)))
                             .U16(kDefaultCellXf)
                             .U16(0)
                             .U16(0)
                             .View());
        }
    }

    void WriteRowsAndCells(const CSheet& sheet)
    {
        const auto& rows = sheet.GetRows();
        const auto& heights = sheet.GetRowHeights();
        // Either list may be the longer: rows can have a height but no cells, or cells but no
        // height.
        const std::size_t rowCount = std::max(rows.size(), heights.size());
        for (std::size_t block = 0; block < rowCount; block += kRowsPerBlock)
        {
            const std::size_t end = std::min(rowCount, block + kRowsPerBlock);
            for (std::size_t row = block; row < end; ++row)
            {
                const double height = row < heights.size() ? heights[row] : 0;
                const bool hasCells = row < rows.size() && !rows[row].empty();
                if (height <= 0 && !hasCells)
                    continue;
                // Takes the cells of a row to be in ascending column order. The end is one past
                // the last cell: cells in columns 2 and 5 give 2 and 6.
                const std::uint32_t first = hasCells ? rows[row].front().column : 0;
                const std::uint32_t last = hasCells ? rows[row].back().column + 1 : 0;
                // Heights are in twentieths of a point, so 15 points become 300. Without a height
                // the top bit of 0x80FF marks the default, and the custom height flag 0x40 stays
                // clear.
                m_stream.Add(BiffRecord::Row,
                             CFields()
                                 .U16(static_cast<std::uint32_t>(row))
                                 .U16(first)
                                 .U16(last)
                                 .U16(height > 0 ? static_cast<std::uint32_t>(std::lround(height * 20)) : 0x80FF)
                                 .U16(0)
                                 .U16(0)
                                 .U16(0x0100 | (height > 0 ? 0x40 : 0))
                                 .U16(kDefaultCellXf)
                                 .View());
            }
            // In a block past the last row with cells this loop does not run. Rows skipped above
            // have no cells, so every cell written here has its ROW record.
            for (std::size_t row = block; row < std::min(end, rows.size()); ++row)
            {
                for (const CSheet::CCell& cell : rows[row])
                    WriteCell(static_cast<std::uint32_t>(row), cell);
            }
        }
    }

    void WriteCell(std::uint32_t row, const CSheet::CCell& cell)
    {
        CFields fields;
        fields.U16(row).U16(cell.column).U16(XfOf(cell.format));
        switch (cell.type)
        {
        case CellType::Number:
            m_stream.Add(BiffRecord::Number, fields.Double(cell.number).View());
            break;
        case CellType::String:
            // The string was numbered by WriteSharedStrings, so this finds the existing number and
            // adds nothing.
            m_stream.Add(BiffRecord::LabelSst, fields.U32(StoredString(cell.string)).View());
            break;
        case CellType::Boolean:
            m_stream.Add(BiffRecord::BoolErr, fields.U8(cell.boolean ? 1 : 0).U8(0).View());
            break;
        case CellType::Error:
            // BOOLERR serves two kinds of cell, told apart by its last byte: 0 for a boolean, 1
            // for an error. The code 0x2A is #N/A.
            m_stream.Add(BiffRecord::BoolErr, fields.U8(0x2A).U8(1).View());
            break;
        // A cell without a value is still written, because its format, such as a border or fill,
        // would otherwise be lost.
        default:
            m_stream.Add(BiffRecord::Blank, fields.View());
            break;
        }
    }

    // Starts a further MERGEDCELLS record, with its own count, when one is full: 2000 merges give
    // records of 1026 and 974. No merges give no record.
    void WriteMerges(const CSheet& sheet)
    {
        const auto& merges = sheet.GetMerges();
        for (std::size_t start = 0; start < merges.size(); start += kMostMergesPerRecord)
        {
            const std::size_t end = std::min(merges.size(), start + kMostMergesPerRecord);
            CFields fields;
            fields.U16(static_cast<std::uint32_t>(end - start));
            for (std::size_t index = start; index < end; ++index)
                fields.U16(static_cast<std::uint32_t>(merges[index].firstRow))
                    .U16(static_cast<std::uint32_t>(merges[index].lastRow))
                    .U16(static_cast<std::uint32_t>(merges[index].firstColumn))
                    .U16(static_cast<std::uint32_t>(merges[index].lastColumn));
            m_stream.Add(BiffRecord::MergedCells, fields.View());
        }
    }

    const CBook& m_book;
    CStoredStyles m_styles;
    CPalette m_palette;
    CRecordStream m_stream;
    // One entry for each sheet, in sheet order: where its BOUNDSHEET record keeps the position
    // that Write fills in.
    std::vector<std::size_t> m_listSheetOffsets;
    // Book string numbers in the order of the shared table. The map below is its inverse and the
    // two grow together in StoredString.
    std::vector<std::uint32_t> m_listStrings;
    std::unordered_map<std::uint32_t, std::uint32_t> m_mapStringIndexes;
    std::uint32_t m_nDrawing = 0;
};
} // namespace

void WriteBiffBook(const CBook& book, CStringView path)
{
    // The stream is complete before the output is opened, so an exception while building it leaves
    // the file at the path untouched.
    const CByteArray stream = CBiffWriter(book).Write();
    InitCompoundFiles();
    const std::string native = ToNativePath(path);
    GError* error = nullptr;
    GsfOutput* output = gsf_output_stdio_new(native.c_str(), &error);
    if (!output)
    {
        // The message belongs to the GError, so the text is converted before the error is freed.
        const CString reason = FromUtf8(error ? error->message : "");
        if (error)
            g_error_free(error);
        throw CException(u"The workbook cannot be created: " + reason);
    }
    GsfOutfile* compound = gsf_outfile_msole_new(output);
    // The compound file holds its own reference to the output, so this one can be dropped at once.
    g_object_unref(output);
    // Readers find a BIFF8 book by this stream name. FALSE asks for a stream, not a directory.
    GsfOutput* workbook = gsf_outfile_new_child(compound, "Workbook", FALSE);
    const bool written = workbook && gsf_output_write(workbook, stream.size(), stream.data());
    // Closes the stream even if the write failed. It must be closed before the compound file,
    // which lays out its contents and directory when it closes.
    const bool closed = workbook && gsf_output_close(workbook);
    if (workbook)
        g_object_unref(workbook);
    const bool finished = gsf_output_close(GSF_OUTPUT(compound));
    g_object_unref(compound);
    // Failures are collected and reported last, after both objects have been released, so the
    // exception leaks neither.
    if (!written || !closed || !finished)
        throw CException(u"The workbook could not be written completely.");
}
