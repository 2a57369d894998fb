/*
 * Converts UTF-16 text to and from bytes, with its own code for UTF-8 and iconv for the other code
 * pages. ToCodePage and FromCodePage take pure ASCII straight through where the page allows it;
 * otherwise GetCodePage supplies a pair of converters and Convert drives one of them, handing what
 * does not convert to a callback. The converters are cached per thread and keep state between
 * calls, so each use has to leave them reset and two conversions on the same converter must not
 * overlap.
 */
#include "platform/encoding.h"

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/text.h"

#include <bitset>
#include <cerrno>
#include <glib.h>
#include <iconv.h>
#include <map>
#include <memory>

namespace
{
constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr int kAnsiCodePage = 1252;
constexpr int kMacRoman = 10000;

using CConverter = std::unique_ptr<void, decltype([](void* handle) { iconv_close(handle); })>;

/// A code page of Windows under the name that the converter library knows it by. Where the bytes of ASCII text are
/// not the text itself, no short cut may be taken: EBCDIC, UTF-16 and UTF-32, the national forms of ISO 646 and
/// T.61, and the forms that shift with escapes.
struct CCodePageName
{
    int codePage;
    const char* charset;
    bool keepsAscii = true;
};

constexpr bool kAsciiDiffers = false;

// UTF-8 is absent because the public functions settle it before they look here. Two numbers may
// share a charset, as 28598 and 38598 do; each then gets its own cache entry.
constexpr CCodePageName kCodePageNames[] = {
    {37, "IBM037", kAsciiDiffers},
    {437, "IBM437"},
    {500, "IBM500", kAsciiDiffers},
    {708, "ASMO-708"},
    {737, "CP737"},
    {775, "CP775"},
    {850, "CP850"},
    {852, "CP852"},
    {855, "CP855"},
    {857, "CP857"},
    {858, "CP858"},
    {860, "CP860"},
    {861, "CP861"},
    {862, "CP862"},
    {863, "CP863"},
    {864, "CP864"},
    {865, "CP865"},
    {866, "CP866"},
    {869, "CP869"},
    {870, "IBM870", kAsciiDiffers},
    {874, "WINDOWS-874"},
    {875, "IBM875", kAsciiDiffers},
    {932, "CP932"},
    {936, "CP936"},
    {949, "CP949"},
    {950, "CP950"},
    {1026, "IBM1026", kAsciiDiffers},
    {1047, "IBM1047", kAsciiDiffers},
    {1140, "IBM1140", kAsciiDiffers},
    {1141, "IBM1141", kAsciiDiffers},
    {1142, "IBM1142", kAsciiDiffers},
    {1143, "IBM1143", kAsciiDiffers},
    {1144, "IBM1144", kAsciiDiffers},
    {1145, "IBM1145", kAsciiDiffers},
    {1146, "IBM1146", kAsciiDiffers},
    {1147, "IBM1147", kAsciiDiffers},
    {1148, "IBM1148", kAsciiDiffers},
    {1149, "IBM1149", kAsciiDiffers},
    {1200, "UTF-16LE", kAsciiDiffers},
    {1201, "UTF-16BE", kAsciiDiffers},
    {1250, "CP1250"},
    {1251, "CP1251"},
    {1252, "CP1252"},
    {1253, "CP1253"},
    {1254, "CP1254"},
    {1255, "CP1255"},
    {1256, "CP1256"},
    {1257, "CP1257"},
    {1258, "CP1258"},
    {1361, "JOHAB"},
    {10000, "MACINTOSH"},
    {10007, "MAC-CYRILLIC"},
    {10017, "MAC-UK"},
    {10029, "MAC-CENTRALEUROPE"},
    {10079, "MAC-IS"},
    {12000, "UTF-32LE", kAsciiDiffers},
    {12001, "UTF-32BE", kAsciiDiffers},
    {20106, "DIN_66003", kAsciiDiffers},
    {20107, "SEN_850200_B", kAsciiDiffers},
    {20108, "NS_4551-1", kAsciiDiffers},
    {20127, "US-ASCII"},
    {20261, "T.61-8BIT", kAsciiDiffers},
    {20269, "ISO_6937", kAsciiDiffers},
    {20273, "IBM273", kAsciiDiffers},
    {20277, "IBM277", kAsciiDiffers},
    {20278, "IBM278", kAsciiDiffers},
    {20280, "IBM280", kAsciiDiffers},
    {20284, "IBM284", kAsciiDiffers},
    {20285, "IBM285", kAsciiDiffers},
    {20297, "IBM297", kAsciiDiffers},
    {20420, "IBM420", kAsciiDiffers},
    {20423, "IBM423", kAsciiDiffers},
    {20424, "IBM424", kAsciiDiffers},
    {20866, "KOI8-R"},
    {20871, "IBM871", kAsciiDiffers},
    {20880, "IBM880", kAsciiDiffers},
    {20905, "IBM905", kAsciiDiffers},
    {20932, "EUC-JP"},
    {20936, "GB2312"},
    {20949, "EUC-KR"},
    {21025, "IBM1025", kAsciiDiffers},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {38598, "ISO-8859-8"},
    {50220, "ISO-2022-JP", kAsciiDiffers},
    {50225, "ISO-2022-KR", kAsciiDiffers},
    {50227, "ISO-2022-CN", kAsciiDiffers},
    {51932, "EUC-JP"},
    {51936, "GB2312"},
    {51949, "EUC-KR"},
    {54936, "GB18030"},
    {65000, "UTF-7", kAsciiDiffers},
};

/// The numbers that stand for the system's own code pages.
int ResolveCodePage(int codePage)
{
    // 0, 3 and -1 give 1252, 1 gives 437 and 2 gives 10000. Other numbers pass through unchanged,
    // known or not; the table lookup in GetCodePage decides about them.
    constexpr int kOemCodePage = 1, kMacCodePage = 2, kThreadCodePage = 3;
    switch (codePage)
    {
    case CP_ACP:
    case kThreadCodePage:
    case -1:
        return kAnsiCodePage;
    case kOemCodePage:
        return CP_OEM_US;
    case kMacCodePage:
        return kMacRoman;
    default:
        return codePage;
    }
}

struct CCodePage
{
    CConverter toBytes, fromBytes;
    bool keepsAscii = true;
    /// The bytes 80 to 9F that Windows' own code pages leave unassigned: Windows reads each as the control character
    /// of the same number and writes that back, so that every byte survives a round trip.
    std::bitset<32> controlGaps;
};

CConverter OpenConverter(const char* to, const char* from)
{
    iconv_t handle = iconv_open(to, from);
    // iconv_open reports failure as -1, not as null. Turning it into null lets callers test the
    // pointer and keeps iconv_close from being called on a handle that was never opened.
    return CConverter(reinterpret_cast<std::intptr_t>(handle) == -1 ? nullptr : handle);
}

bool IsWindowsCodePage(int codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

// Finds the gaps by trial: each byte from 80 to 9F is converted alone, and a failure sets its bit,
// so bit 1 stands for byte 81. The converter is reset before each trial, so that nothing left from
// one byte affects the next, and once more at the end for its later users.
std::bitset<32> FindControlGaps(iconv_t fromBytes)
{
    std::bitset<32> gaps;
    for (std::size_t index = 0; index < gaps.size(); ++index)
    {
        char byte = static_cast<char>(0x80 + index);
        char* in = &byte;
        std::size_t inLeft = 1;
        char16_t unit = 0;
        char* out = reinterpret_cast<char*>(&unit);
        std::size_t outLeft = sizeof unit;
        iconv(fromBytes, nullptr, nullptr, nullptr, nullptr);
        gaps[index] = iconv(fromBytes, &in, &inLeft, &out, &outLeft) == std::size_t(-1);
    }
    iconv(fromBytes, nullptr, nullptr, nullptr, nullptr);
    return gaps;
}

/// Throws CException for a code page that Windows does not know or the converter library cannot convert: text is
/// never quietly written in another code page than the one asked for.
const CCodePage& GetCodePage(int asked)
{
    // One cache per thread, because an iconv descriptor carries conversion state and cannot serve
    // two threads at once. Map entries stay in place when others are added, so the returned
    // reference remains good for the thread's lifetime.
    thread_local std::map<int, CCodePage> codePages;
    const int codePage = ResolveCodePage(asked);
    if (const auto known = codePages.find(codePage); known != codePages.end())
        return known->second;
    const auto* name = std::ranges::find(kCodePageNames, codePage, &CCodePageName::codePage);
    CCodePage page;
    // An unlisted number leaves both converters null and so ends in the same exception as a
    // charset that iconv cannot open. Neither failure is cached; the next call tries again.
    if (name != std::end(kCodePageNames))
        page = {OpenConverter(name->charset, "UTF-16LE"), OpenConverter("UTF-16LE", name->charset), name->keepsAscii};
    if (!page.toBytes || !page.fromBytes)
        throw CException(Format(u"Code page %d is not one that this system can convert.", asked));
    // For other pages the bits stay clear, and their unassigned bytes become U+FFFD when read.
    if (IsWindowsCodePage(codePage))
        page.controlGaps = FindControlGaps(page.fromBytes.get());
    return codePages.emplace(codePage, std::move(page)).first->second;
}

bool IsControlGap(const CCodePage& page, char32_t codePoint)
{
    // The range is tested first because it keeps the index within the 32 bits: U+0081 looks at bit
    // 1.
    return codePoint >= 0x80 && codePoint < 0xA0 && page.controlGaps[codePoint - 0x80];
}

/// `skipFault` gets the rest of the input at a character that does not convert, and answers how many bytes to skip.
template <class Text, class SkipFault>
void Convert(iconv_t converter, std::string_view input, Text& out, SkipFault skipFault)
{
    // Converts one bufferful and appends it, and answers false only when the input itself is at
    // fault. E2BIG merely means that the buffer is full, so the caller's loop goes on from where
    // `in` now stands. With null pointers it writes out what the converter still holds and returns
    // it to its initial state.
    const auto run = [&](char** in, std::size_t* inLeft)
    {
        typename Text::value_type buffer[512];
        char* next = reinterpret_cast<char*>(buffer);
        std::size_t room = sizeof buffer;
        const bool stuck = iconv(converter, in, inLeft, &next, &room) == std::size_t(-1) && errno != E2BIG;
        out.append(buffer, (sizeof buffer - room) / sizeof *buffer);
        return !stuck;
    };
    char* in = const_cast<char*>(input.data());
    for (std::size_t left = input.size(); left > 0;)
    {
        if (run(&in, &left))
            continue;
        run(nullptr, nullptr);
        // The callback must skip at least one byte and no more than are left; with 0 the loop
        // would meet the same fault for ever.
        const std::size_t skipped = skipFault(std::string_view(in, left));
        in += skipped;
        left -= skipped;
    }
    // Some converters hold a letter back until they know that no accent follows.
    run(nullptr, nullptr);
}

/// Whether the code page holds the character.
bool Holds(const CCodePage& page, char32_t codePoint)
{
    // Only the success of the trial conversion counts, and its bytes are thrown away. The resets
    // on both sides keep the trial apart from other uses of the shared converter.
    CString character;
    AppendCodePoint(character, codePoint);
    char* in = const_cast<char*>(AsChars(AsBytes(character)).data());
    std::size_t inLeft = character.size() * sizeof(char16_t);
    char buffer[16];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(page.toBytes.get(), nullptr, nullptr, nullptr, nullptr);
    const bool held = iconv(page.toBytes.get(), &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    iconv(page.toBytes.get(), nullptr, nullptr, nullptr, nullptr);
    return held;
}

bool IsCombiningMark(char32_t codePoint)
{
    return codePoint >= 0x300 && g_unichar_combining_class(codePoint) != 0;
}

/// A letter followed by combining marks becomes the one character that holds them, where the code page has that
/// character, as Windows' composite check does: "u" and a combining diaeresis are written as "ü".
CString ComposeFor(const CCodePage& page, CStringView text)
{
    CString composed;
    composed.reserve(text.size());
    for (std::size_t position = 0; position < text.size();)
    {
        char32_t codePoint = NextCodePoint(text, position);
        // Marks are joined one at a time, and `position` moves only when a join succeeds. Under
        // 1252, "e" with U+0302 and U+0301 becomes "ê", but the page lacks "ế", so the loop stops
        // and U+0301 is taken up next as a character of its own.
        while (position < text.size())
        {
            std::size_t next = position;
            const char32_t mark = NextCodePoint(text, next);
            gunichar joined = 0;
            if (!IsCombiningMark(mark) || !g_unichar_compose(codePoint, mark, &joined) || !Holds(page, joined))
                break;
            codePoint = joined;
            position = next;
        }
        AppendCodePoint(composed, codePoint);
    }
    return composed;
}

/// The replacement as the code page writes it: "?" is 6F in EBCDIC and two bytes in UTF-16, not the byte 3F, which
/// EBCDIC reads as its control character SUB. A code page without the character gets its ASCII byte.
std::string EncodeReplacement(const CCodePage& page, char replacement)
{
    // The cast to unsigned char keeps a replacement above 7F from being sign-extended into a unit
    // such as FFE9.
    const char16_t unit = static_cast<unsigned char>(replacement);
    std::string bytes;
    Convert(page.toBytes.get(), AsChars(AsBytes(CStringView(&unit, 1))), bytes,
            [&](std::string_view rest) { return rest.size(); });
    return bytes.empty() ? std::string(1, replacement) : bytes;
}

template <class View>
bool IsAscii(View text)
{
    // The cast makes a negative char large: byte E9 becomes FFE9 and fails the test, as it should.
    // The same code thus serves bytes and UTF-16 units.
    return std::ranges::all_of(text, [](auto unit) { return static_cast<char16_t>(unit) < 0x80; });
}

/// The code point of the sequence of two to four bytes at `position`, which moves past it.
char32_t DecodeSequence(std::string_view bytes, std::size_t& position)
{
    const auto lead = static_cast<std::uint8_t>(bytes[position++]);
    // 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and leads
    // above F4 would pass 10FFFF. Just the lead is consumed here.
    if (lead < 0xC2 || lead > 0xF4)
        return kReplacementCharacter;
    const int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead's payload: 1F, 0F or 07 for one, two or three following bytes. E2 82
    // AC starts with 2, becomes 82 and then 20AC, the euro sign.
    char32_t codePoint = lead & (0x3F >> following);
    for (int index = 0; index < following; ++index, ++position)
    {
        // The byte that breaks the sequence is not consumed, so it is decoded afresh: C3 41 gives
        // U+FFFD and then "A".
        if (position == bytes.size() || (bytes[position] & 0xC0) != 0x80)
            return kReplacementCharacter;
        codePoint = codePoint << 6 | (bytes[position] & 0x3F);
    }
    // The smallest code point for each number of following bytes, which rejects overlong forms: E0
    // 80 80 decodes to 0, below 800.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const bool legal = codePoint >= kSmallest[following] && codePoint <= 0x10FFFF && !IsHighSurrogate(codePoint) &&
                       !IsLowSurrogate(codePoint);
    return legal ? codePoint : kReplacementCharacter;
}
} // namespace

void AppendUtf8(std::string& out, CStringView text)
{
    const std::size_t start = out.size();
    // Makes room for the worst case, so that the loop can write without checks: a single unit
    // needs at most three bytes, and a surrogate pair needs four for its two units. The surplus is
    // cut off at the end.
    out.resize(start + (IsAscii(text) ? 1 : 3) * text.size());
    char* next = out.data() + start;
    for (std::size_t position = 0; position < text.size();)
    {
        char32_t codePoint = NextCodePoint(text, position);
        if (codePoint < 0x80)
        {
            *next++ = static_cast<char>(codePoint);
            continue;
        }
        if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint))
            codePoint = kReplacementCharacter; // no UTF-8 reader takes the half of a pair
        // The low byte of FF80 shifted right by 1, 2 or 3 is C0, E0 or F0, the marker of the lead
        // byte. For "é" (E9) the lead is C0 | 3 = C3 and the one following byte is 80 | 29 = A9.
        const int following = codePoint < 0x800 ? 1 : codePoint < 0x10000 ? 2 : 3;
        *next++ = static_cast<char>(0xFF80 >> following | codePoint >> 6 * following);
        for (int index = following - 1; index >= 0; --index)
            *next++ = static_cast<char>(0x80 | (codePoint >> 6 * index & 0x3F));
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string ToUtf8(CStringView text)
{
    std::string bytes;
    AppendUtf8(bytes, text);
    return bytes;
}

// The units never outnumber the bytes: a four-byte sequence gives two units, a shorter one gives
// one, and each U+FFFD for a fault uses up at least one byte. FromUtf8 sizes its buffer on this.
std::size_t DecodeUtf8(std::string_view bytes, char16_t* units)
{
    std::size_t count = 0;
    for (std::size_t position = 0; position < bytes.size();)
    {
        if (static_cast<std::uint8_t>(bytes[position]) < 0x80)
        {
            units[count++] = static_cast<char16_t>(bytes[position++]);
            continue;
        }
        CString character;
        AppendCodePoint(character, DecodeSequence(bytes, position));
        count += character.copy(units + count, character.size());
    }
    return count;
}

std::optional<std::size_t> FindMalformedUtf8(std::string_view bytes)
{
    for (std::size_t position = 0; position < bytes.size();)
    {
        const std::size_t start = position;
        // DecodeSequence answers U+FFFD both for a fault and for a genuine U+FFFD in the text, so
        // the three bytes EF BF BD are compared to tell them apart.
        if (static_cast<std::uint8_t>(bytes[position]) < 0x80)
            ++position;
        else if (DecodeSequence(bytes, position) == kReplacementCharacter && bytes.substr(start, 3) != "\xEF\xBF\xBD")
            return start;
    }
    return std::nullopt;
}

CString FromUtf8(std::string_view bytes)
{
    CString text(bytes.size(), 0);
    text.resize(DecodeUtf8(bytes, text.data()));
    return text;
}

std::string ToCodePage(CStringView text, int codePage, char replacement)
{
    if (codePage == CP_UTF8)
        return ToUtf8(text);
    const CCodePage& page = GetCodePage(codePage);
    if (page.keepsAscii && IsAscii(text))
        return ToUtf8(text);
    const CString composed = std::ranges::any_of(text, IsCombiningMark) ? ComposeFor(page, text) : CString();
    // An empty `composed` means that no mark was found and the text is used as it is; a text with
    // marks never composes to nothing.
    const CStringView source = composed.empty() ? text : CStringView(composed);
    // Encoded before the main conversion starts, because it runs through the same converter and
    // would disturb its state midway.
    const std::string standIn = EncodeReplacement(page, replacement);
    std::string bytes;
    Convert(page.toBytes.get(), AsChars(AsBytes(source)), bytes,
            [&](std::string_view rest)
            {
                const std::size_t start = source.size() - rest.size() / sizeof(char16_t);
                std::size_t end = start;
                const char32_t codePoint = NextCodePoint(source, end);
                // The counterpart of the reading side: U+0081 goes out as byte 81 in a page that
                // leaves 81 unassigned.
                if (IsControlGap(page, codePoint))
                    bytes += static_cast<char>(codePoint);
                else
                    bytes += standIn;
                return (end - start) * sizeof(char16_t);
            });
    return bytes;
}

CString FromCodePage(std::string_view bytes, int codePage)
{
    if (codePage == CP_UTF8)
        return FromUtf8(bytes);
    const CCodePage& page = GetCodePage(codePage);
    if (page.keepsAscii && IsAscii(bytes))
        return FromUtf8(bytes);
    CString text;
    Convert(page.fromBytes.get(), bytes, text,
            [&](std::string_view rest)
            {
                const auto byte = static_cast<std::uint8_t>(rest.front());
                text += IsControlGap(page, byte) ? static_cast<char16_t>(byte) : kReplacementCharacter;
                // Passing over a single byte gives the byte after a bad lead byte its own chance
                // to convert.
                return std::size_t{1};
            });
    return text;
}

void CheckCodePage(int codePage)
{
    if (codePage != CP_UTF8)
        GetCodePage(codePage);
}

bool IsCodePageAvailable(int codePage)
{
    if (codePage == CP_UTF8)
        return true;
    try
    {
        GetCodePage(codePage);
        return true;
    }
    catch (const CException&)
    {
        return false;
    }
}

bool IsMultiByteCodePage(int codePage)
{
    constexpr int kMultiByte[] = {932, 936, 949, 950, 1361, 20932, 20936, 20949, 51932, 51936, 51949, 54936, CP_UTF8};
    return std::ranges::find(kMultiByte, codePage) != std::end(kMultiByte);
}

// The number is taken as given, without ResolveCodePage. In 932 the bytes A0 to DF lie between the
// two lead ranges, so B1 is no lead byte there, while in 936, 949 and 950 it is.
bool IsLeadByte(int codePage, unsigned char byte)
{
    const auto within = [byte](unsigned char first, unsigned char last) { return byte >= first && byte <= last; };
    switch (codePage)
    {
    case 932:
        return within(0x81, 0x9F) || within(0xE0, 0xFC);
    case 936:
    case 949:
    case 950:
        return within(0x81, 0xFE);
    case 1361:
        return within(0x84, 0xD3) || within(0xD8, 0xDE) || within(0xE0, 0xF9);
    default:
        return false;
    }
}
