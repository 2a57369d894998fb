/*
 * Wraps the 16-bit PCRE2 library behind CRegExp. Compile turns the class's own option bits into
 * the library's, keeps the compiled code in a shared pointer and stores the error text on failure.
 * Match runs that code over a text, with match data made for the one call, and copies the groups
 * out.
 */
#include "frame/regexp.h"

// The width must be defined before pcre2.h, which picks the 16-bit names and types by it.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace
{
using COptionBit = std::pair<int, std::uint32_t>;

constexpr COptionBit kCompileBits[] = {
    {CRegExp::Caseless, PCRE2_CASELESS}, {CRegExp::Multiline, PCRE2_MULTILINE},
    {CRegExp::DotAll, PCRE2_DOTALL},     {CRegExp::Extended, PCRE2_EXTENDED},
    {CRegExp::Anchored, PCRE2_ANCHORED}, {CRegExp::DollarEndOnly, PCRE2_DOLLAR_ENDONLY},
    {CRegExp::Ungreedy, PCRE2_UNGREEDY},
};

constexpr COptionBit kMatchBits[] = {
    {CRegExp::Anchored, PCRE2_ANCHORED},
    {CRegExp::NotBeginningOfLine, PCRE2_NOTBOL},
    {CRegExp::NotEndOfLine, PCRE2_NOTEOL},
    {CRegExp::NotEmpty, PCRE2_NOTEMPTY},
};

std::uint32_t Translate(int options, std::span<const COptionBit> bits)
{
    std::uint32_t result = 0;
    for (const auto& [ours, theirs] : bits)
        result |= options & ours ? theirs : 0;
    return result;
}

// An empty view may hold a null pointer, so the library gets the address of an empty literal
// instead.
PCRE2_SPTR UnitsOf(CStringView text)
{
    return reinterpret_cast<PCRE2_SPTR>(text.empty() ? u"" : text.data());
}
} // namespace

bool CRegExp::Compile(CStringView pattern, int options)
{
    m_nOptions = options;
    m_sError.clear();
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_pCode.reset(
        pcre2_compile(UnitsOf(pattern), pattern.size(), Translate(options, kCompileBits), &error, &offset, nullptr),
        pcre2_code_free);
    if (!m_pCode)
    {
        PCRE2_UCHAR message[256];
        // A negative answer is an error of the library, not a length, and leaves the text empty.
        m_sError.assign(message, message + std::max(pcre2_get_error_message(error, message, std::size(message)), 0));
    }
    return m_pCode != nullptr;
}

bool CRegExp::Match(CStringView text, CStringList* groups) const
{
    if (!m_pCode)
        return false;
    const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(m_pCode.get(), nullptr), pcre2_match_data_free);
    if (!match || pcre2_match(m_pCode.get(), UnitsOf(text), text.size(), 0, Translate(m_nOptions, kMatchBits),
                              match.get(), nullptr) < 0)
        return false;
    if (!groups)
        return true;

    // The text may be a view into the caller's list, so that is replaced last.
    CStringList found;
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(match.get());
    // There is one pair of offsets for the whole match and one per group: (a)|(b) on "b" gives
    // "b", an empty text and "b".
    for (std::uint32_t left = pcre2_get_ovector_count(match.get()); left > 0; --left, bounds += 2)
        found.emplace_back(bounds[0] == PCRE2_UNSET ? CStringView() : text.substr(bounds[0], bounds[1] - bounds[0]));
    *groups = std::move(found);
    return true;
}
