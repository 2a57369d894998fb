#include "platform/encoding.h"

#include "platform/text.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace
{
constexpr char16_t kReplacementCharacter = 0xFFFD;
constexpr int kMacRoman = 10000;

using CConverter = std::unique_ptr<void, decltype([](void* handle) { iconv_close(handle); })>;

enum class Direction
{
    ToBytes,
    FromBytes
};

CConverter OpenConverter(const std::string& charset, Direction direction)
{
    iconv_t handle = direction == Direction::ToBytes ? iconv_open(charset.c_str(), "UTF-16LE")
                                                     : iconv_open("UTF-16LE", charset.c_str());
    return CConverter(reinterpret_cast<std::intptr_t>(handle) == -1 ? nullptr : handle);
}

iconv_t GetConverter(int codePage, Direction direction)
{
    thread_local std::map<std::pair<int, Direction>, CConverter> converters;
    CConverter& converter = converters[{codePage, direction}];
    if (!converter && codePage > 0)
        converter = OpenConverter(codePage == kMacRoman ? "MACINTOSH" : "CP" + std::to_string(codePage), direction);
    if (!converter)
        converter = OpenConverter("CP1252", direction);
    if (!converter)
        throw std::runtime_error("The system has no converter for code page 1252.");
    return converter.get();
}

/// `skipFault` gets the rest of the input at a character that does not convert, and answers how many bytes to skip.
template <class Text, class SkipFault>
void Convert(iconv_t converter, std::string_view input, Text& out, SkipFault skipFault)
{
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
        const std::size_t skipped = skipFault(std::string_view(in, left));
        in += skipped;
        left -= skipped;
    }
    // Some converters hold a letter back until they know that no accent follows.
    run(nullptr, nullptr);
}

template <class View>
bool IsAscii(View text)
{
    return std::ranges::all_of(text, [](auto unit) { return static_cast<char16_t>(unit) < 0x80; });
}

/// The code point of the sequence of two to four bytes at `position`, which moves past it.
char32_t DecodeSequence(std::string_view bytes, std::size_t& position)
{
    const auto lead = static_cast<std::uint8_t>(bytes[position++]);
    if (lead < 0xC2 || lead > 0xF4)
        return kReplacementCharacter;
    const int following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t codePoint = lead & (0x3F >> following);
    for (int index = 0; index < following; ++index, ++position)
    {
        if (position == bytes.size() || (bytes[position] & 0xC0) != 0x80)
            return kReplacementCharacter;
        codePoint = codePoint << 6 | (bytes[position] & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    const bool legal = codePoint >= kSmallest[following] && codePoint <= 0x10FFFF && !IsHighSurrogate(codePoint) &&
                       !IsLowSurrogate(codePoint);
    return legal ? codePoint : kReplacementCharacter;
}
} // namespace

void AppendUtf8(std::string& out, CStringView text)
{
    const std::size_t start = out.size();
    out.resize(start + (IsAscii(text) ? 1 : 3) * text.size());
    char* next = out.data() + start;
    for (std::size_t position = 0; position < text.size();)
    {
        const char32_t codePoint = NextCodePoint(text, position);
        if (codePoint < 0x80)
        {
            *next++ = static_cast<char>(codePoint);
            continue;
        }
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

CString FromUtf8(std::string_view bytes)
{
    CString text(bytes.size(), 0);
    text.resize(DecodeUtf8(bytes, text.data()));
    return text;
}

std::string ToCodePage(CStringView text, int codePage, char replacement)
{
    if (codePage == CP_UTF8 || IsAscii(text))
        return ToUtf8(text);
    std::string bytes;
    Convert(GetConverter(codePage, Direction::ToBytes), AsChars(AsBytes(text)), bytes,
            [&](std::string_view rest)
            {
                const std::size_t start = text.size() - rest.size() / sizeof(char16_t);
                std::size_t end = start;
                NextCodePoint(text, end);
                bytes += replacement;
                return (end - start) * sizeof(char16_t);
            });
    return bytes;
}

CString FromCodePage(std::string_view bytes, int codePage)
{
    if (codePage == CP_UTF8 || IsAscii(bytes))
        return FromUtf8(bytes);
    CString text;
    Convert(GetConverter(codePage, Direction::FromBytes), bytes, text,
            [&](std::string_view)
            {
                text += kReplacementCharacter;
                return std::size_t{1};
            });
    return text;
}

bool IsMultiByteCodePage(int codePage)
{
    constexpr int kMultiByte[] = {932, 936, 949, 950, 1361, CP_UTF8};
    return std::ranges::find(kMultiByte, codePage) != std::end(kMultiByte);
}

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
