#include "platform/base64.h"

#include <array>

namespace
{
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kWhiteSpace = "\t\n\r ";
constexpr std::size_t kBytesPerLine = 54;

constexpr std::uint8_t kSkipped = 254, kIllegal = 255;

/// The value of each character: its place in the alphabet, kSkipped for white space, kIllegal for the rest.
constexpr auto kDecoderTable = []
{
    std::array<std::uint8_t, 256> table{};
    table.fill(kIllegal);
    for (std::size_t value = 0; value < kAlphabet.size(); ++value)
        table[static_cast<std::uint8_t>(kAlphabet[value])] = static_cast<std::uint8_t>(value);
    for (const char space : kWhiteSpace)
        table[static_cast<std::uint8_t>(space)] = kSkipped;
    return table;
}();

template <class Text>
void AppendGroups(CByteView bytes, Text& text)
{
    for (std::size_t at = 0; at < bytes.size(); at += 3)
    {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        std::uint32_t group = 0;
        for (std::size_t index = 0; index < count; ++index)
            group |= std::uint32_t{bytes[at + index]} << (16 - 8 * index);
        for (std::size_t index = 0; index < 4; ++index)
            text += index <= count ? kAlphabet[group >> (18 - 6 * index) & 0x3F] : '=';
    }
}
} // namespace

void CBase64Coding::Encode(CByteView bytes, CString& text)
{
    text.clear();
    for (; bytes.size() >= kBytesPerLine; bytes = bytes.subspan(kBytesPerLine))
    {
        AppendGroups(bytes.first(kBytesPerLine), text);
        text += u"\r\n";
    }
    AppendGroups(bytes, text);
}

void CBase64Coding::Encode(CByteView bytes, std::string& text)
{
    text.clear();
    AppendGroups(bytes, text);
}

bool CBase64Coding::Decode(std::string_view text, CByteArray& bytes)
{
    bytes.clear();
    std::uint32_t bits = 0;
    int bitCount = 0;
    bool legal = true;
    for (const char character : text)
    {
        if (character == '=')
            return true;
        const std::uint8_t value = kDecoderTable[static_cast<std::uint8_t>(character)];
        if (value == kSkipped)
            continue;
        legal = value != kIllegal;
        if (!legal)
            break;
        bits = bits << 6 | value;
        bitCount += 6;
        if (bitCount >= 8)
        {
            bitCount -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> bitCount));
        }
    }
    if (legal && bitCount == 0)
        return true;
    bytes.clear();
    return false;
}
