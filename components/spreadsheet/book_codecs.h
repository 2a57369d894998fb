// The four codecs around the book. Writers throw CException; readers answer false for what they cannot read.
#pragma once

#include "components/spreadsheet/book.h"

void WriteXlsxBook(const CBook& book, CStringView path);
void WriteBiffBook(const CBook& book, CStringView path);

/// A reader gives up a book by throwing this; its reason completes "the file: ...".
struct CUnreadableBook
{
    std::string reason;
    /// Set where a bound on what a book from strangers may ask for is reached, or where nothing of it can be read:
    /// no part of the book is kept then.
    bool endsTheBook = false;
};

/// Both throw CUnreadableBook for a book that they cannot read, and add to the report what they left out.
void ReadXlsxBook(CBook& book, CStringView path, CLoadReport& report);
void ReadBiffBook(CBook& book, CStringView path, CLoadReport& report);

/// What a number format shows of a point in time: none (a plain number, or an elapsed time such as "[h]:mm"), a
/// date (with or without its time), or a time of day alone.
enum class ShownTime : std::uint8_t
{
    None,
    Date,
    TimeOfDay
};

ShownTime FindShownTime(int id, CStringView code);

/// The numbers that a reader reads as it delivers them: in a book of the 1904 date system, the numbers of cells
/// whose format shows a date, or a time beyond the first day, become serials of the 1900 system, so that a caller
/// need not know which system a book chose.
class CDateSystem
{
public:
    /// Once the book's cell formats are read.
    CDateSystem(const CBook& book, bool counts1904) : m_pBook(&book), m_bCounts1904(counts1904) {}

    double Number(double value, int format);

private:
    const CBook* m_pBook;
    bool m_bCounts1904;
    std::vector<std::optional<ShownTime>> m_listShownTime; ///< by cell format, once known
};

/// What a book from strangers may ask for before it is given up.
namespace ReadLimits
{
constexpr std::size_t MaxCells = 20'000'000;
constexpr std::size_t MaxSheets = 4096;
constexpr std::uint64_t MaxPartBytes = 256ULL << 20;
constexpr std::uint64_t MaxBookBytes = 1024ULL << 20;
} // namespace ReadLimits

/// printf into a std::string; for the codecs' short texts.
std::string AsciiFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
