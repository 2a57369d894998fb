/*
 * Holds the two fixed tables behind the RTF reader and the lookups into them. A control word is
 * first looked up by name, which yields a row that says what kind of word it is: a property to
 * set, a character to put out, a destination or a special action. For a property, the row's last
 * value is the index to pass to FindRtfProperty, which tells how the value is stored and in which
 * group of properties. Words that set the same property share an index and differ in their number:
 * "ql", "qr", "qc" and "qj" carry 0, 1, 2 and 3 for ipropJust.
 */
#include "html_export/rtf/rtf_keywords.h"

#include <algorithm>
#include <unordered_map>

namespace
{
using enum KeywordKind;

// The order is that of the search. A table's cell ends with a tab and its row with a line break, so that cells
// stay apart; the optional hyphen "\-" is no character of the text, and is left out like any unknown word. The digits
// after a control word are always its parameter, so "ul0" is never matched: \ul0 is "ul" with the parameter 0.
// clang-format off
constexpr CRtfKeyword kKeywords[] = {
    {"b", 1, false, Property, ipropBold},
    {"ul0", 0, false, Property, ipropUnderline},
    {"ulnone", 0, false, Property, ipropUnderline},
    {"uld", 1, false, Property, ipropUnderline},
    {"uldash", 1, false, Property, ipropUnderline},
    {"uldashd", 1, false, Property, ipropUnderline},
    {"uldb", 1, false, Property, ipropUnderline},
    {"ulth", 1, false, Property, ipropUnderline},
    {"ulwave", 1, false, Property, ipropUnderline},
    {"ulw", 1, false, Property, ipropUnderline},
    {"ul", 1, false, Property, ipropUnderline},
    {"i", 1, false, Property, ipropItalic},
    {"li", 0, false, Property, ipropLeftInd},
    {"ri", 0, false, Property, ipropRightInd},
    {"fi", 0, false, Property, ipropFirstInd},
    {"cols", 1, false, Property, ipropCols},
    {"sbknone", 0, true, Property, ipropSbk},
    {"sbkcol", 1, true, Property, ipropSbk},
    {"sbkeven", 2, true, Property, ipropSbk},
    {"sbkodd", 3, true, Property, ipropSbk},
    {"sbkpage", 4, true, Property, ipropSbk},
    {"pgnx", 0, false, Property, ipropPgnX},
    {"pgny", 0, false, Property, ipropPgnY},
    {"pgndec", 0, true, Property, ipropPgnFormat},
    {"pgnucrm", 1, true, Property, ipropPgnFormat},
    {"pgnlcrm", 2, true, Property, ipropPgnFormat},
    {"pgnucltr", 3, true, Property, ipropPgnFormat},
    {"pgnlcltr", 4, true, Property, ipropPgnFormat},
    {"qc", 2, true, Property, ipropJust},
    {"ql", 0, true, Property, ipropJust},
    {"qr", 1, true, Property, ipropJust},
    {"qj", 3, true, Property, ipropJust},
    {"paperw", 12240, false, Property, ipropXaPage},
    {"paperh", 15480, false, Property, ipropYaPage},
    {"margl", 1800, false, Property, ipropXaLeft},
    {"margr", 1800, false, Property, ipropXaRight},
    {"margt", 1440, false, Property, ipropYaTop},
    {"margb", 1440, false, Property, ipropYaBottom},
    {"pgnstart", 1, true, Property, ipropPgnStart},
    {"facingp", 1, true, Property, ipropFacingp},
    {"landscape", 1, true, Property, ipropLandscape},
    {"\n", 0, false, Special, SpecialKeyword::Break},
    {"\r", 0, false, Special, SpecialKeyword::Break},
    {"tab", 0, false, Character, 9},
    {"ldblquote", 0, false, Character, 0x201C},
    {"rdblquote", 0, false, Character, 0x201D},
    {"lquote", 0, false, Character, 0x2018},
    {"rquote", 0, false, Character, 0x2019},
    {"emdash", 0, false, Character, 0x2014},
    {"endash", 0, false, Character, 0x2013},
    {"emspace", 0, false, Character, 0x2003},
    {"enspace", 0, false, Character, 0x2002},
    {"qmspace", 0, false, Character, 0x2005},
    {"bullet", 0, false, Character, 0x2022},
    {"zwj", 0, false, Character, 0x200D},
    {"zwnj", 0, false, Character, 0x200C},
    {"~", 0, false, Character, 0x00A0},
    {"_", 0, false, Character, 0x2011},
    {"cell", 0, false, Character, 9},
    {"nestcell", 0, false, Character, 9},
    {"row", 0, false, Special, SpecialKeyword::Break},
    {"nestrow", 0, false, Special, SpecialKeyword::Break},
    {"*", 0, false, Special, SpecialKeyword::SkipUnknown},
    {"u", 0, false, Special, SpecialKeyword::Unicode},
    {"author", 0, false, Destination, 1},
    {"buptim", 0, false, Destination, 1},
    {"comment", 0, false, Destination, 1},
    {"creatim", 0, false, Destination, 1},
    {"doccomm", 0, false, Destination, 1},
    {"footer", 0, false, Destination, 1},
    {"footerf", 0, false, Destination, 1},
    {"footerl", 0, false, Destination, 1},
    {"footerr", 0, false, Destination, 1},
    {"footnote", 0, false, Destination, 1},
    {"ftncn", 0, false, Destination, 1},
    {"ftnsep", 0, false, Destination, 1},
    {"ftnsepc", 0, false, Destination, 1},
    {"header", 0, false, Destination, 1},
    {"headerf", 0, false, Destination, 1},
    {"headerl", 0, false, Destination, 1},
    {"headerr", 0, false, Destination, 1},
    {"info", 0, false, Destination, 1},
    {"keywords", 0, false, Destination, 1},
    {"operator", 0, false, Destination, 1},
    {"pict", 0, false, Destination, 1},
    {"printim", 0, false, Destination, 1},
    {"private1", 0, false, Destination, 1},
    {"revtim", 0, false, Destination, 1},
    {"rxe", 0, false, Destination, 1},
    {"stylesheet", 0, false, Destination, 1},
    {"subject", 0, false, Destination, 1},
    {"tc", 0, false, Destination, 1},
    {"title", 0, false, Destination, 1},
    {"txe", 0, false, Destination, 1},
    {"xe", 0, false, Destination, 1},
    {"{", 0, false, Character, '{'},
    {"}", 0, false, Character, '}'},
    {"\\", 0, false, Character, '\\'},
    {"pard", 0, false, Property, ipropPard},
    {"plain", 0, false, Property, ipropPlain},
    {"par", 0, false, Special, SpecialKeyword::Break},
    {"line", 0, false, Special, SpecialKeyword::Break},
    {"colortbl", 0, false, Special, SpecialKeyword::ColorTable},
    {"cf", 0, false, Property, ipropColor},
    {"fonttbl", 0, false, Special, SpecialKeyword::FontTable},
    {"fs", 24, false, Property, ipropFontSize},
    {"f", 0, false, Property, ipropFont},
};
// clang-format on
static_assert(std::size(kKeywords) == 107);

// Short names that keep the property table readable as a grid. Each of the four groups has exactly
// one entry with the special action; the others are bytes or words.
constexpr PropertyAction kByte = PropertyAction::Byte, kWord = PropertyAction::Word, kSpecial = PropertyAction::Special;
// An entry pairs an action with one of these groups, so properties of different groups may use the
// same action.
constexpr PropertyGroup kChp = PropertyGroup::Character, kPap = PropertyGroup::Paragraph, kSep = PropertyGroup::Section,
                        kDop = PropertyGroup::Document;

// By property index.
constexpr CRtfProperty kProperties[] = {
    {kByte, kChp},    {kByte, kChp},    {kByte, kChp},    {kWord, kPap}, {kWord, kPap}, {kWord, kPap}, {kWord, kSep},
    {kWord, kSep},    {kWord, kSep},    {kWord, kDop},    {kWord, kDop}, {kWord, kDop}, {kWord, kDop}, {kWord, kDop},
    {kWord, kDop},    {kWord, kDop},    {kByte, kSep},    {kByte, kSep}, {kByte, kDop}, {kByte, kDop}, {kByte, kPap},
    {kSpecial, kPap}, {kSpecial, kChp}, {kSpecial, kSep}, {kWord, kChp}, {kWord, kChp}, {kWord, kChp}, {kSpecial, kDop},
};
// An entry's position is its property index, so a new property needs its entry at the matching
// place. The check catches a missing or surplus entry, but not two that have changed places.
static_assert(std::size(kProperties) == ipropMax + 1);
} // namespace

// Expects the bare word, without backslash or parameter, and compares it whole and with regard to
// case: "fs" finds the font size and not "f", while "FS" finds nothing. The returned pointer
// refers to the constant table, so it stays valid and must not be freed.
const CRtfKeyword* FindRtfKeyword(std::string_view keyword)
{
    // Every keyword of the table is unique, so a map finds the row that a search from the first row would.
    static const std::unordered_map<std::string_view, const CRtfKeyword*> kByName = []
    {
        // Built on the first call and just read afterwards; the language makes the initialization
        // of a local static happen once, even when several threads arrive together. The keys are
        // views of the table's string literals, so no text is copied.
        std::unordered_map<std::string_view, const CRtfKeyword*> map;
        // The loop variable has to be a reference: the map stores the address of the row, and with
        // a copy it would point to a variable that is gone after each pass.
        for (const CRtfKeyword& row : kKeywords)
            map.emplace(row.keyword, &row);
        // The lambda is called on the spot, which lets the map be filled and still be const from
        // then on.
        return map;
    }();
    // A search with find leaves the map unchanged for an unknown word, which the const map
    // requires.
    const auto found = kByName.find(keyword);
    // Null is an ordinary result, since RTF texts may hold words that the table does not list;
    // callers have to test for it.
    return found == kByName.end() ? nullptr : found->second;
}

// Meant for the index of a row of kind Property. Other rows use the same field differently: "tab"
// holds the character code 9 there, which would pass the range check and return an unrelated
// property.
const CRtfProperty* FindRtfProperty(int index)
{
    // Both ends are checked before the table is read, so 27 gives the last entry, while -1 and 28
    // give null. The size is cast to int so that the comparison stays between signed values.
    return index >= 0 && index < static_cast<int>(std::size(kProperties)) ? &kProperties[index] : nullptr;
}
