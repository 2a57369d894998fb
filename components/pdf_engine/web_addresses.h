// Web addresses in a text, for the texts whose addresses become links.
#pragma once

#include "platform/types.h"

/// Where a web address starts in a text, and how long it is.
struct CWebAddress
{
    std::size_t start = 0, length = 0;
};

/// The addresses that begin with a scheme ("https://", "mailto:") or "www.", without trailing punctuation.
std::vector<CWebAddress> FindWebAddresses(CStringView text);
