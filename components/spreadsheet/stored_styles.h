// The fonts and cell formats of a book as a file stores them: each distinct one once.
#pragma once

#include "components/spreadsheet/book.h"

struct CStoredStyles
{
    std::vector<CSheetFont> fonts;     ///< the default font first
    std::vector<CCellFormat> formats;  ///< the default format first; fonts are indexes into `fonts`
    std::vector<std::uint32_t> stored; ///< for each of the book's formats, its index in `formats`

    std::uint32_t Of(int bookFormat) const
    {
        return bookFormat < 0 || static_cast<std::size_t>(bookFormat) >= stored.size()
                   ? 0
                   : stored[static_cast<std::size_t>(bookFormat)];
    }
};

/// Throws CException when the book has more distinct formats or fonts than its file format can hold.
CStoredStyles CollectStyles(const CBook& book);

/// Combines hashes of the fields of a style.
std::size_t HashStyle(const CSheetFont& font);
std::size_t HashStyle(const CCellFormat& format);
