#pragma once

#include "platform/types.h"

/// Base64 with the standard alphabet of RFC 4648.
class CBase64Coding
{
public:
    /// With CR LF after every 72 characters of complete groups.
    static void Encode(CByteView bytes, CString& text);

    /// Without line breaks.
    static void Encode(CByteView bytes, std::string& text);

    /// Skips white space and stops at the first "=". Answers false, with no bytes, for a character outside the
    /// alphabet and for a text that ends inside a group.
    static bool Decode(std::string_view text, CByteArray& bytes);
};
