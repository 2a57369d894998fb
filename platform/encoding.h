// UTF-16 text to and from bytes.
#pragma once

#include "platform/types.h"

#include <optional>

/// The system's ANSI code page, which is 1252.
constexpr int CP_ACP = 0;
constexpr int CP_OEM_US = 437;
constexpr int CP_UTF8 = 65001;

/// A surrogate without its partner becomes U+FFFD.
std::string ToUtf8(CStringView text);
void AppendUtf8(std::string& out, CStringView text);

/// Bytes that are not UTF-8 become U+FFFD.
CString FromUtf8(std::string_view bytes);

/// As FromUtf8, into a buffer with room for as many units as there are bytes. Answers the number of units.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* units);

/// Where the first sequence that is no UTF-8 starts; none when every byte is in place.
std::optional<std::size_t> FindMalformedUtf8(std::string_view bytes);

/// Any code page of Windows that the system can convert, by its number; 0 and -1 are the system's ANSI code page.
/// Characters that the code page lacks become `replacement`, bytes that it lacks U+FFFD. A letter followed by
/// combining marks is written as one character where the code page has it. Throws CException for a code page that
/// cannot be converted.
std::string ToCodePage(CStringView text, int codePage, char replacement = '?');
CString FromCodePage(std::string_view bytes, int codePage);

bool IsCodePageAvailable(int codePage);

/// Throws the CException of ToCodePage, which names the code page, for one that cannot be converted.
void CheckCodePage(int codePage);

/// Whether some characters of the code page take more than one byte.
bool IsMultiByteCodePage(int codePage);

/// Whether the byte starts a two-byte character in that double-byte code page.
bool IsLeadByte(int codePage, unsigned char byte);

/// The text as UTF-16LE.
inline CByteView AsBytes(CStringView text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * sizeof(char16_t)};
}
