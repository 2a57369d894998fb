// Web addresses in report texts: where one starts, where it ends and what it leads to, by one rule for every kind
// that makes links of them.
#pragma once

#include "platform/types.h"

/// Where a web address starts in a text, and how long it is.
struct CWebAddress
{
    std::size_t start = 0, length = 0;
};

/// The addresses that begin a word with a scheme ("https://", "mailto:") or "www.", also inside the quotes and
/// brackets of any script ("„www.example.org“", "「https://example.org」"). An address runs up to a blank, a quote, an
/// angle bracket or a full stop of a script that writes none of them inside a word ("。"), less the punctuation that
/// ends the sentence around it; a closing parenthesis or square bracket belongs to the address when it closes one that
/// the address opened ("wiki/Python_(programming_language)").
std::vector<CWebAddress> FindWebAddresses(CStringView text);

/// Whether the whole text is one address: one that FindWebAddresses finds from its start to its end, or a host name
/// with its domain and a path ("example.org/tea"), which a text that holds nothing else may leave without a scheme.
bool IsWebAddress(CStringView text);

/// What an address leads to: an address that does not start with its scheme ("https://", "file:///", "mailto:") is
/// reached over HTTP, and so is one whose scheme would run a script ("javascript://"), which then leads nowhere.
CString GetWebAddressTarget(CStringView address);
