/*
 * Reduces a book's fonts and cell formats to the distinct ones that a file has to store.
 * CollectStyles merges the fonts first, points each format at its merged font and then merges the
 * formats, so that formats differing only in which copy of a font they name become one. CDistinct
 * finds repeats through HashStyle and the styles' own equality. The limits of the book's kind are
 * checked last, against the merged counts.
 */
#include "components/spreadsheet/stored_styles.h"

#include "platform/format.h"

namespace
{
void Combine(std::size_t& seed, std::size_t value)
{
    // The shifts of the old seed make the result depend on the order of the values: a foreground
    // and a background that change places hash differently.
    seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2);
}

template <class Style>
struct CStyleHash
{
    std::size_t operator()(const Style& style) const { return HashStyle(style); }
};

/// Hands out each distinct style's index, in the order in which they first come.
template <class Style>
class CDistinct
{
public:
    std::uint32_t Add(const Style& style)
    {
        // The list's size before the insertion is the new style's index; for a style already
        // known, emplace changes nothing and the old index is returned.
        const auto [place, isNew] = m_mapIndexes.emplace(style, static_cast<std::uint32_t>(m_list.size()));
        if (isNew)
            m_list.push_back(style);
        return place->second;
    }
    // Leaves the list moved from while the map keeps its indexes, so nothing may be added
    // afterwards.
    std::vector<Style> Take() { return std::move(m_list); }

private:
    std::vector<Style> m_list;
    std::unordered_map<Style, std::uint32_t, CStyleHash<Style>> m_mapIndexes;
};
} // namespace

std::size_t HashStyle(const CSheetFont& font)
{
    std::size_t seed = std::hash<CString>()(font.face);
    Combine(seed, std::hash<double>()(font.size));
    Combine(seed, static_cast<std::size_t>(font.bold) | font.italic << 1 | font.strikeOut << 2 | font.underline << 3);
    Combine(seed, font.color);
    return seed;
}

std::size_t HashStyle(const CCellFormat& format)
{
    std::size_t seed = static_cast<std::size_t>(format.font);
    for (const int value : {format.numberFormat, static_cast<int>(format.horizontal), static_cast<int>(format.vertical),
                            format.rotation, static_cast<int>(format.wrap), static_cast<int>(format.pattern)})
        Combine(seed, static_cast<std::size_t>(value));
    Combine(seed, format.patternForeground);
    Combine(seed, format.patternBackground);
    for (const CBorder& border : format.borders)
        Combine(seed, border.color << 4 | static_cast<std::size_t>(border.style));
    return seed;
}

CStoredStyles CollectStyles(const CBook& book)
{
    CDistinct<CSheetFont> fonts;
    std::vector<std::uint32_t> storedFonts;
    for (CSheetFont font : book.GetFonts())
    {
        // The sizes that spreadsheet programs take; no size at all becomes the smallest.
        font.size = font.size >= kSmallestFontSize ? std::min(font.size, kLargestFontSize) : kSmallestFontSize;
        // Indexed by the book's font number, so that the formats below can be translated.
        storedFonts.push_back(fonts.Add(font));
    }

    CDistinct<CCellFormat> formats;
    // Index 0 must be the default format, since CStoredStyles::Of answers 0 for a cell without a
    // format.
    formats.Add(CCellFormat{});
    CStoredStyles styles;
    for (CCellFormat format : book.GetFormats())
    {
        // A font index outside the book's fonts falls back to the first font.
        format.font = format.font >= 0 && static_cast<std::size_t>(format.font) < storedFonts.size()
                          ? static_cast<int>(storedFonts[static_cast<std::size_t>(format.font)])
                          : 0;
        styles.stored.push_back(formats.Add(format));
    }
    styles.fonts = fonts.Take();
    styles.formats = formats.Take();

    const CBookLimits& limits = book.GetLimits();
    const CStringView kind = book.GetKind() == BookKind::XLS ? u"XLS" : u"XLSX";
    if (styles.formats.size() > limits.cellFormats)
        throw CException(Format(u"The workbook needs %d different cell formats, and %s holds at most %d.",
                                static_cast<int>(styles.formats.size()), kind, static_cast<int>(limits.cellFormats)));
    if (styles.fonts.size() > limits.fonts)
        throw CException(Format(u"The workbook needs %d different fonts, and %s holds at most %d.",
                                static_cast<int>(styles.fonts.size()), kind, static_cast<int>(limits.fonts)));
    return styles;
}
