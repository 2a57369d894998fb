// The four codecs around the book. Writers throw CException; readers answer false for what they cannot read.
#pragma once

#include "components/spreadsheet/book.h"

void WriteXlsxBook(const CBook& book, CStringView path);
void WriteBiffBook(const CBook& book, CStringView path);

bool ReadXlsxBook(CBook& book, CStringView path);
bool ReadBiffBook(CBook& book, CStringView path);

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
