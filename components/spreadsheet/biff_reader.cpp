// BIFF8 workbook streams as other programs write them. Older versions and encrypted books are refused with a reason;
// a stream from strangers is read with a bound on its size and its cells, and every field is checked against its
// record. A sheet that breaks off is kept as far as it could be read, and the load report says so.
#include "components/spreadsheet/biff_cursor.h"
#include "components/spreadsheet/biff_formula_text.h"
#include "components/spreadsheet/biff_records.h"
#include "components/spreadsheet/book_codecs.h"
#include "components/spreadsheet/compound_files.h"
#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/little_endian.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <cstring>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <map>

namespace
{
/// The id that FORMULA had before BIFF5, which some writers of BIFF8 still use.
constexpr std::uint16_t kOldFormulaRecord = 0x0406;

/// The first record of a BIFF2, BIFF3 and BIFF4 stream, which no compound file holds.
constexpr std::uint16_t kBiff2Bof = 0x0009, kBiff3Bof = 0x0209, kBiff4Bof = 0x0409;
constexpr std::uint16_t kBiff5Version = 0x0500;

class CRecordReader
{
public:
    /// `budget` counts the bytes that all readers of one stream may go through: sheets that overlap in a stream
    /// from strangers must not make its reading endless.
    CRecordReader(CByteView stream, std::size_t& budget, std::size_t offset = 0)
        : m_stream(stream), m_nOffset(offset), m_nBudget(budget)
    {
    }

    bool Next(CRecord& record)
    {
        if (m_nOffset + 4 > m_stream.size())
            return false;
        record.type = ReadLittleEndian<std::uint16_t>(m_stream, m_nOffset);
        record.offset = m_nOffset;
        if (record.type == kOldFormulaRecord)
            record.type = BiffRecord::Formula;
        record.data.clear();
        record.breaks.clear();
        Append(record);
        // Only records that can grow beyond one take CONTINUE records that belong to them.
        const bool continues = record.type == BiffRecord::Sst || record.type == BiffRecord::DrawingGroup ||
                               record.type == BiffRecord::Formula || record.type == BiffRecord::ShrFmla ||
                               record.type == BiffRecord::Array || record.type == BiffRecord::Label ||
                               record.type == BiffRecord::RString || record.type == BiffRecord::String;
        while (continues && m_nOffset + 4 <= m_stream.size() &&
               ReadLittleEndian<std::uint16_t>(m_stream, m_nOffset) == BiffRecord::Continue)
        {
            record.breaks.push_back(record.data.size());
            Append(record);
        }
        return true;
    }

private:
    void Append(CRecord& record)
    {
        const std::size_t length = ReadLittleEndian<std::uint16_t>(m_stream, m_nOffset + 2);
        if (m_nOffset + 4 + length > m_stream.size())
            GiveUpBiff(AsciiFormat("the record at offset %zu runs beyond the end of the workbook stream", m_nOffset));
        if (m_nBudget < 4 + length)
            throw CUnreadableBook{"its sheets point into one another's records without end", true};
        m_nBudget -= 4 + length;
        record.data.insert(record.data.end(), m_stream.begin() + static_cast<std::ptrdiff_t>(m_nOffset + 4),
                           m_stream.begin() + static_cast<std::ptrdiff_t>(m_nOffset + 4 + length));
        m_nOffset += 4 + length;
    }

    CByteView m_stream;
    std::size_t m_nOffset;
    std::size_t& m_nBudget;
};

double DecodeRk(std::uint32_t rk)
{
    double value = 0;
    if ((rk & 2) != 0)
        value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    else
    {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) != 0 ? value / 100 : value;
}

struct CSheetEntry
{
    std::uint32_t offset;
    CString name;
    std::uint8_t kind;
};

/// Why a substream that begins with this BOF record is not read: its version, when it is not BIFF8.
std::string VersionRefusal(const CRecord& record)
{
    const auto version = record.data.size() >= 2 ? ReadLittleEndian<std::uint16_t>(record.data, 0) : 0;
    const char* name = version == kBiff5Version ? "BIFF5 or BIFF7" : nullptr;
    if (record.type == kBiff2Bof || record.type == kBiff3Bof || record.type == kBiff4Bof)
        name = record.type == kBiff2Bof ? "BIFF2" : record.type == kBiff3Bof ? "BIFF3" : "BIFF4";
    if (!name)
        return Place(record) + " begins no workbook";
    return AsciiFormat("a %s workbook; only BIFF8 workbooks, as written since 1997, are read", name);
}

class CBiffReader
{
public:
    CBiffReader(CBook& book, CByteArray stream, CLoadReport& report)
        : m_book(book), m_stream(std::move(stream)), m_report(report), m_nScanBudget(kScansPerStream * m_stream.size())
    {
    }

    void Read()
    {
        ReadGlobals();
        for (const CSheetEntry& entry : m_listSheets)
        {
            CSheet* sheet = m_book.AddSheet(entry.name, false);
            if (entry.kind == 0)
                ReadSheet(*sheet, entry.offset);
        }
    }

private:
    static void CheckBof(const CRecord& record)
    {
        CCursor cursor(record);
        if (record.type != BiffRecord::Bof || cursor.Read<std::uint16_t>() != kBiff8Version)
            throw CUnreadableBook{VersionRefusal(record), true};
    }

    void Omit(const CString& what, const CUnreadableBook& why)
    {
        if (why.endsTheBook)
            throw why;
        m_report.omissions.push_back(what + u": " + FromUtf8(why.reason));
    }

    /// The records of one part that cannot be read: the first is named, the others counted.
    struct COmittedRecords
    {
        CString what;
        std::size_t count = 0, entry = 0;
        CString first;
    };

    void OmitRecord(COmittedRecords& omitted, const CUnreadableBook& why)
    {
        if (why.endsTheBook)
            throw why;
        if (omitted.count++ == 0)
        {
            omitted.first = omitted.what + u": " + FromUtf8(why.reason);
            omitted.entry = m_report.omissions.size();
            m_report.omissions.push_back(omitted.first);
        }
        else
            m_report.omissions[omitted.entry] =
                omitted.first + FromUtf8(AsciiFormat("; %zu records in all could not be read", omitted.count));
    }

    /// A record of the globals that cannot be read is left out; the records around it still count.
    void ReadGlobals()
    {
        CRecordReader reader(m_stream, m_nScanBudget);
        CRecord record;
        if (!reader.Next(record))
            throw CUnreadableBook{"the workbook stream is empty", true};
        CheckBof(record);
        std::vector<std::uint32_t> supBookKinds;
        COmittedRecords omitted{u"the workbook's globals"};
        try
        {
            while (reader.Next(record) && record.type != BiffRecord::EndOfFile)
            {
                try
                {
                    ReadGlobalRecord(record, supBookKinds);
                }
                catch (const CUnreadableBook& unreadable)
                {
                    OmitRecord(omitted, unreadable);
                }
            }
        }
        catch (const CUnreadableBook& unreadable)
        {
            // Where the records' lengths lead astray, what follows cannot be told apart.
            if (m_listSheets.empty())
                throw CUnreadableBook{unreadable.reason, true};
            Omit(u"the workbook's globals, from there on", unreadable);
        }
    }

    void ReadGlobalRecord(const CRecord& record, std::vector<std::uint32_t>& supBookKinds)
    {
        CCursor cursor(record);
        switch (record.type)
        {
        case BiffRecord::FilePass:
            throw CUnreadableBook{kEncryptedWorkbook, true};
        case BiffRecord::DateMode:
            m_dates = CDateSystem(m_book, cursor.Read<std::uint16_t>() == 1);
            break;
        case BiffRecord::BoundSheet:
        {
            const auto offset = cursor.Read<std::uint32_t>();
            cursor.Skip(1);
            const auto kind = cursor.Read<std::uint8_t>();
            if (m_listSheets.size() >= ReadLimits::MaxSheets)
                throw CUnreadableBook{"it names more sheets than a workbook may have", true};
            m_listSheets.push_back({offset, cursor.UnicodeString(false), kind});
            m_context.sheetNames.push_back(m_listSheets.back().name);
            break;
        }
        case BiffRecord::Format:
        {
            const int id = cursor.Read<std::uint16_t>();
            m_book.SetCustomNumberFormat(id, cursor.UnicodeString(true, true));
            break;
        }
        case BiffRecord::Xf:
        {
            cursor.Skip(2);
            const int numberFormat = cursor.Read<std::uint16_t>();
            if (m_book.GetFormats().size() >= 65536)
                throw CUnreadableBook{"it holds more cell formats than a workbook may have", true};
            m_book.GetFormat(m_book.AddFormat()).numberFormat = numberFormat;
            break;
        }
        case BiffRecord::Sst:
            ReadSharedStrings(record);
            break;
        case BiffRecord::SupBook:
            // The book's own sheets are named by the record whose second field is 0x0401.
            supBookKinds.push_back(record.data.size() >= 4 ? ReadLittleEndian<std::uint16_t>(record.data, 2) : 0);
            break;
        case BiffRecord::ExternSheet:
            ReadExternSheets(cursor, supBookKinds);
            break;
        case BiffRecord::Name:
            m_context.names.push_back(ReadName(cursor));
            break;
        default:
            break;
        }
    }

    void ReadExternSheets(CCursor& cursor, const std::vector<std::uint32_t>& supBookKinds)
    {
        const std::size_t count = cursor.Read<std::uint16_t>();
        for (std::size_t index = 0; index < count; ++index)
        {
            const std::size_t supBook = cursor.Read<std::uint16_t>();
            const int first = static_cast<std::int16_t>(cursor.Read<std::uint16_t>());
            const int last = static_cast<std::int16_t>(cursor.Read<std::uint16_t>());
            const bool isOwn = supBook < supBookKinds.size() && supBookKinds[supBook] == 0x0401;
            m_context.externSheets.emplace_back(isOwn ? first : -1, isOwn ? last : -1);
        }
    }

    static CString ReadName(CCursor& cursor)
    {
        const auto flags = cursor.Read<std::uint16_t>();
        cursor.Skip(1);
        const std::size_t length = cursor.Read<std::uint8_t>();
        cursor.Skip(10);
        const bool isWide = (cursor.Read<std::uint8_t>() & 1) != 0;
        CString name = cursor.Text(length, isWide);
        // Built-in names are stored as a code.
        if ((flags & 0x20) != 0 && !name.empty())
        {
            static const char16_t* const kBuiltIn[] = {
                u"Consolidate_Area", u"Auto_Open",       u"Auto_Close",   u"Extract",        u"Database",
                u"Criteria",         u"Print_Area",      u"Print_Titles", u"Recorder",       u"Data_Form",
                u"Auto_Activate",    u"Auto_Deactivate", u"Sheet_Title",  u"_FilterDatabase"};
            const std::size_t code = name.front();
            name = code < std::size(kBuiltIn) ? CString(kBuiltIn[code]) : CString(u"#NAME?");
        }
        return name;
    }

    void ReadSharedStrings(const CRecord& record)
    {
        CCursor cursor(record);
        cursor.Skip(4);
        const std::size_t count = cursor.Read<std::uint32_t>();
        // A count that the record cannot hold is not believed: every string takes at least three bytes.
        for (std::size_t index = 0; index < count && cursor.Left() >= 3; ++index)
            m_listStrings.push_back(m_book.AddString(cursor.UnicodeString(true)));
    }

    int FormatOf(std::uint16_t xf) const { return xf < m_book.GetFormats().size() ? xf : -1; }

    void CountCell()
    {
        if (++m_nCells > ReadLimits::MaxCells)
            throw CUnreadableBook{"it holds more cells than a workbook from strangers may", true};
    }

    /// What reading one sheet's records gathers besides its cells.
    struct CSheetState
    {
        explicit CSheetState(CSheet& target) : sheet(target) {}

        struct CFormulaCell
        {
            int row, column;
            CByteArray tokens;
        };

        CSheet& sheet;
        std::vector<CFormulaCell> formulas;
        std::map<std::pair<int, int>, CByteArray> sharedFormulas; ///< by their first cell
        std::optional<std::pair<int, int>> pendingString;         ///< the cell whose text a STRING record gives
    };

    /// A record that cannot be read is left out, and the sheet goes on; where the records' lengths lead astray,
    /// the sheet ends there. Either way the sheet keeps what was read of it.
    void ReadSheet(CSheet& sheet, std::uint32_t offset)
    {
        CSheetState state(sheet);
        const CString what = u"the sheet \"" + sheet.GetName() + u"\"";
        COmittedRecords omitted{what};
        try
        {
            CRecordReader reader(m_stream, m_nScanBudget, offset);
            CRecord record;
            if (!reader.Next(record))
                GiveUpBiff(AsciiFormat("its records, at offset %u, lie beyond the workbook stream", offset));
            // A sheet that is no BIFF8 substream is one sheet lost, not the book.
            if (record.type != BiffRecord::Bof || record.data.size() < 2 ||
                ReadLittleEndian<std::uint16_t>(record.data, 0) != kBiff8Version)
                GiveUpBiff(AsciiFormat("its records, at offset %u, begin no BIFF8 sheet", offset));
            for (int depth = 0; reader.Next(record);)
            {
                // An embedded chart is a substream of its own.
                if (record.type == BiffRecord::Bof)
                    ++depth;
                else if (record.type == BiffRecord::EndOfFile && depth-- == 0)
                    break;
                else if (depth == 0)
                {
                    try
                    {
                        ReadSheetRecord(record, state);
                    }
                    catch (const CUnreadableBook& unreadable)
                    {
                        OmitRecord(omitted, unreadable);
                    }
                }
            }
        }
        catch (const CUnreadableBook& unreadable)
        {
            Omit(what + u", from there on", unreadable);
        }
        SetFormulaTexts(state);
    }

    void ReadSheetRecord(const CRecord& record, CSheetState& state)
    {
        CCursor cursor(record);
        switch (record.type)
        {
        case BiffRecord::LabelSst:
        case BiffRecord::Label:
        case BiffRecord::RString:
        case BiffRecord::Number:
        case BiffRecord::Rk:
        case BiffRecord::BoolErr:
        case BiffRecord::Blank:
            ReadCell(record.type, cursor, state.sheet);
            break;
        case BiffRecord::MulRk:
        case BiffRecord::MulBlank:
            ReadCells(record.type, cursor, state.sheet);
            break;
        case BiffRecord::Formula:
            ReadFormula(record, cursor, state);
            break;
        case BiffRecord::String:
            if (state.pendingString)
            {
                const auto [row, column] = *state.pendingString;
                state.pendingString.reset();
                state.sheet.WriteString(row, column, cursor.UnicodeString(true),
                                        state.sheet.GetCellFormat(row, column));
            }
            break;
        case BiffRecord::ShrFmla:
        case BiffRecord::Array:
            ReadSharedFormula(record, cursor, state);
            break;
        default:
            break;
        }
    }

    /// The records of one cell.
    void ReadCell(std::uint16_t type, CCursor& cursor, CSheet& sheet)
    {
        const auto [row, column, format] = CellHeader(cursor);
        CountCell();
        switch (type)
        {
        case BiffRecord::LabelSst:
        {
            const std::size_t index = cursor.Read<std::uint32_t>();
            CSheet::CCell& cell = sheet.Cell(row, column);
            if (index < m_listStrings.size())
            {
                cell.type = CellType::String;
                cell.string = m_listStrings[index];
            }
            cell.format = format;
            break;
        }
        case BiffRecord::Number:
            sheet.WriteNumber(row, column, m_dates.Number(cursor.Double(), format), format);
            break;
        case BiffRecord::Rk:
            sheet.WriteNumber(row, column, m_dates.Number(DecodeRk(cursor.Read<std::uint32_t>()), format), format);
            break;
        case BiffRecord::BoolErr:
        {
            const auto value = cursor.Read<std::uint8_t>();
            if (cursor.Read<std::uint8_t>() != 0)
                sheet.WriteError(row, column, value, format);
            else
                sheet.WriteBoolean(row, column, value != 0, format);
            break;
        }
        case BiffRecord::Blank:
            sheet.WriteBlank(row, column, format);
            break;
        default: // LABEL and RSTRING
            sheet.WriteString(row, column, cursor.UnicodeString(true), format);
            break;
        }
    }

    /// MULRK and MULBLANK: a row of cells from one column on.
    void ReadCells(std::uint16_t type, CCursor& cursor, CSheet& sheet)
    {
        const int row = cursor.Read<std::uint16_t>();
        int column = cursor.Read<std::uint16_t>();
        const std::size_t size = type == BiffRecord::MulRk ? 6 : 2;
        // The record ends with the last column's number.
        while (cursor.Left() >= size + 2)
        {
            if (column >= m_book.GetLimits().columns)
                GiveUpBiff("a row of cells reaches beyond the last column");
            const int format = FormatOf(cursor.Read<std::uint16_t>());
            CountCell();
            if (type == BiffRecord::MulRk)
                sheet.WriteNumber(row, column++, m_dates.Number(DecodeRk(cursor.Read<std::uint32_t>()), format),
                                  format);
            else
                sheet.WriteBlank(row, column++, format);
        }
    }

    void ReadFormula(const CRecord& record, CCursor& cursor, CSheetState& state)
    {
        if (record.data.size() < 22)
            GiveUpBiff(Place(record) + " ends before its fields do");
        const auto [row, column, format] = CellHeader(cursor);
        CountCell();
        const CByteArray result(record.data.begin() + 6, record.data.begin() + 14);
        cursor.Skip(8 + 2 + 4);
        const std::size_t length = cursor.Read<std::uint16_t>();
        CByteArray tokens(record.data.begin() + static_cast<std::ptrdiff_t>(cursor.Offset()),
                          record.data.begin() +
                              static_cast<std::ptrdiff_t>(cursor.Offset() + std::min(length, cursor.Left())));
        state.pendingString.reset();
        WriteFormulaResult(row, column, format, result, state);
        state.formulas.push_back({row, column, std::move(tokens)});
    }

    static void ReadSharedFormula(const CRecord& record, CCursor& cursor, CSheetState& state)
    {
        const int firstRow = cursor.Read<std::uint16_t>();
        cursor.Skip(2);
        const int firstColumn = cursor.Read<std::uint8_t>();
        cursor.Skip(1);
        cursor.Skip(record.type == BiffRecord::ShrFmla ? 2 : 6);
        const std::size_t length = cursor.Read<std::uint16_t>();
        state.sharedFormulas[{firstRow, firstColumn}] = CByteArray(
            record.data.begin() + static_cast<std::ptrdiff_t>(cursor.Offset()),
            record.data.begin() + static_cast<std::ptrdiff_t>(cursor.Offset() + std::min(length, cursor.Left())));
    }

    std::tuple<int, int, int> CellHeader(CCursor& cursor) const
    {
        const int row = cursor.Read<std::uint16_t>();
        const int column = cursor.Read<std::uint16_t>();
        if (column >= m_book.GetLimits().columns)
            GiveUpBiff(AsciiFormat("a cell lies in column %d, beyond the last one", column + 1));
        return {row, column, FormatOf(cursor.Read<std::uint16_t>())};
    }

    void WriteFormulaResult(int row, int column, int format, const CByteArray& result, CSheetState& state)
    {
        CSheet& sheet = state.sheet;
        if (result[6] != 0xFF || result[7] != 0xFF)
        {
            double value = 0;
            std::memcpy(&value, result.data(), sizeof value);
            sheet.WriteNumber(row, column, m_dates.Number(value, format), format);
            return;
        }
        switch (result[0])
        {
        case 0:
            sheet.WriteString(row, column, u"", format);
            state.pendingString = std::pair(row, column);
            break;
        case 1:
            sheet.WriteBoolean(row, column, result[2] != 0, format);
            break;
        case 2:
            sheet.WriteError(row, column, result[2], format);
            break;
        default:
            sheet.WriteString(row, column, u"", format);
            break;
        }
    }

    void SetFormulaTexts(const CSheetState& state) const
    {
        for (const CSheetState::CFormulaCell& formula : state.formulas)
            SetFormulaText(state.sheet, formula.row, formula.column, formula.tokens, state.sharedFormulas);
    }

    void SetFormulaText(CSheet& sheet, int row, int column, const CByteArray& tokens,
                        const std::map<std::pair<int, int>, CByteArray>& sharedFormulas) const
    {
        CByteView own = tokens;
        // A cell of a shared or array formula points at the formula's first cell.
        if (own.size() == 5 && own[0] == 0x01)
        {
            const auto found =
                sharedFormulas.find({ReadLittleEndian<std::uint16_t>(own, 1), ReadLittleEndian<std::uint16_t>(own, 3)});
            if (found == sharedFormulas.end())
                return;
            own = found->second;
        }
        try
        {
            if (const std::optional<std::string> text = RenderBiffFormula(m_context, own, row, column))
                sheet.SetFormula(row, column, FromUtf8(*text));
        }
        catch (const CUnreadableBook&)
        {
            // The formula's value stays; only its text is unknown.
        }
    }

    CBook& m_book;
    CByteArray m_stream;
    CLoadReport& m_report;
    std::vector<CSheetEntry> m_listSheets;
    std::vector<std::uint32_t> m_listStrings;
    CFormulaContext m_context;
    std::size_t m_nCells = 0;
    CDateSystem m_dates{m_book, false};

    /// Sheets may share records with one another, but not endlessly.
    static constexpr std::size_t kScansPerStream = 4;
    std::size_t m_nScanBudget;
};

/// The bytes at the start of a file, to tell what kind of file it is.
CByteArray LeadingBytes(const std::string& native, std::size_t count)
{
    CByteArray bytes(count);
    FILE* file = std::fopen(native.c_str(), "rb");
    if (!file)
        return {};
    bytes.resize(std::fread(bytes.data(), 1, count, file));
    std::fclose(file);
    return bytes;
}

/// Why a file that is no compound file is not read.
std::string NoCompoundFile(const std::string& native)
{
    const CByteArray start = LeadingBytes(native, 4);
    if (start.size() >= 4 && start[0] == 'P' && start[1] == 'K' && start[2] == 3 && start[3] == 4)
        return "a ZIP package, not an XLS workbook; an XLSX workbook is read under a name that ends in .xlsx";
    if (start.size() >= 4)
    {
        CRecord record;
        record.type = ReadLittleEndian<std::uint16_t>(start, 0);
        if (record.type == kBiff2Bof || record.type == kBiff3Bof || record.type == kBiff4Bof)
            return VersionRefusal(record);
    }
    if (start.size() >= 4 && start[0] == 0xD0 && start[1] == 0xCF && start[2] == 0x11 && start[3] == 0xE0)
        return "the compound file is damaged";
    return "not an XLS workbook: it is no compound file";
}

/// The workbook stream of a compound file. BIFF8 names it "Workbook"; some writers call it "Book", as BIFF5 did,
/// and only its first record tells the version.
CByteArray ReadWorkbookStream(CStringView path)
{
    InitCompoundFiles();
    const std::string native = ToNativePath(path);
    GsfInput* input = gsf_input_stdio_new(native.c_str(), nullptr);
    if (!input)
        GiveUpBiff("the file cannot be opened");
    GsfInfile* compound = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);
    if (!compound)
        GiveUpBiff(NoCompoundFile(native));
    // Names in compound files are compared without regard to letter case.
    GsfInput* stream = nullptr;
    for (const char* wanted : {"Workbook", "Book"})
    {
        for (int index = 0; !stream && index < gsf_infile_num_children(compound); ++index)
        {
            const char* name = gsf_infile_name_by_index(compound, index);
            if (name && g_ascii_strcasecmp(name, wanted) == 0)
                stream = gsf_infile_child_by_index(compound, index);
        }
    }
    g_object_unref(compound);
    if (!stream)
        GiveUpBiff(IsEncryptedPackage(native) ? kEncryptedWorkbook : "the compound file holds no workbook stream");
    const gsf_off_t size = gsf_input_size(stream);
    CByteArray bytes;
    if (size > 0 && static_cast<std::uint64_t>(size) <= ReadLimits::MaxPartBytes)
    {
        bytes.resize(static_cast<std::size_t>(size));
        if (!gsf_input_read(stream, bytes.size(), bytes.data()))
            bytes.clear();
    }
    g_object_unref(stream);
    if (bytes.empty())
        GiveUpBiff(size > 0 ? "the workbook stream cannot be read whole" : "the workbook stream is empty");
    return bytes;
}
} // namespace

void ReadBiffBook(CBook& book, CStringView path, CLoadReport& report)
{
    CBiffReader(book, ReadWorkbookStream(path), report).Read();
}
