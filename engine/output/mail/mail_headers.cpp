/*
 * Turns mailboxes, header texts and file names into mail header values. IsPlain decides for all of
 * them whether text may stand as it is; other text is encoded, so that no line break from the
 * input reaches a header.
 */
#include "engine/output/mail/mail_headers.h"

#include "platform/base64.h"
#include "platform/encoding.h"
#include "platform/format.h"

namespace
{
// Stays below the 998 characters that RFC 5322 allows in a line.
constexpr std::size_t kLongestPlainText = 900;

/// Printable ASCII without the given characters, and nothing that a reader would take for an encoded word.
bool IsPlain(CStringView text, CStringView special = {})
{
    const auto isPrintable = [](char16_t c) { return c >= u' ' && c <= u'~'; };
    return text.size() <= kLongestPlainText && std::ranges::all_of(text, isPrintable) &&
           text.find_first_of(special) == CStringView::npos && !Contains(text, u"=?");
}

/// RFC 2047: a word holds whole characters and is at most 75 characters long.
std::string EncodeWords(CStringView text)
{
    // The loop stops at 36 bytes or just above: from 35, a character of 4 bytes gives 39. These
    // make 52 base64 characters, and with the 12 of the frame 64, below the limit of 75.
    constexpr std::size_t kBytesPerWord = 36;
    std::string words;
    for (std::size_t position = 0; position < text.size();)
    {
        std::string bytes;
        while (position < text.size() && bytes.size() < kBytesPerWord)
        {
            CString character;
            // Control characters, line breaks among them, become spaces.
            AppendCodePoint(character, std::max(NextCodePoint(text, position), U' '));
            AppendUtf8(bytes, character);
        }
        std::string base64;
        CBase64Coding::Encode(AsBytes(bytes), base64);
        // Readers drop the line break and space between two encoded words, so the fold adds
        // nothing to the text.
        words += (words.empty() ? "=?UTF-8?B?" : "\r\n =?UTF-8?B?") + base64 + "?=";
    }
    return words;
}

bool IsAddress(CStringView text)
{
    const std::size_t at = text.find(u'@');
    // The test for npos is needed: npos is greater than 0, and npos + 1 wraps round to 0.
    return at > 0 && at + 1 < text.size() && at != CStringView::npos && at == text.rfind(u'@') &&
           text.find_first_of(u"<>()\",;:\\") == CStringView::npos &&
           std::ranges::all_of(text, [](char16_t c) { return c > u' ' && c != 0x7F; });
}
} // namespace

std::optional<CMailbox> ParseMailbox(CStringView text)
{
    CStringView address = Trim(text), name;
    if (const std::size_t bracket = address.rfind(u'<'); bracket != CStringView::npos && address.ends_with(u'>'))
    {
        name = Trim(address.substr(0, bracket));
        address = address.substr(bracket + 1, address.size() - bracket - 2);
    }
    if (!IsAddress(address))
        return std::nullopt;
    // Removes the quotes that the result gets again. A quote or backslash inside the name leads to
    // encoding, not escaping.
    if (name.size() >= 2 && name.starts_with(u'"') && name.ends_with(u'"'))
        name = name.substr(1, name.size() - 2);

    const std::string plain = ToUtf8(address);
    if (name.empty())
        return CMailbox{plain, plain};
    return CMailbox{plain,
                    (IsPlain(name, u"\"\\") ? '"' + ToUtf8(name) + '"' : EncodeWords(name)) + " <" + plain + '>'};
}

std::string EncodeHeaderText(CStringView text)
{
    return IsPlain(text) ? ToUtf8(text) : EncodeWords(text);
}

std::string MakeAttachmentHeader(CStringView fileName)
{
    const std::string start = "Content-Disposition: attachment; filename";
    if (IsPlain(fileName, u"\"\\"))
        return start + "=\"" + ToUtf8(fileName) + '"';
    // RFC 2231.
    CString escaped;
    // Escapes every byte, even letters: "é" becomes %C3%A9. The cast keeps a negative char from
    // being widened to more digits.
    for (const char byte : ToUtf8(fileName))
        AppendFormat(escaped, u"%%%02X", static_cast<std::uint8_t>(byte));
    return start + "*=UTF-8''" + ToUtf8(escaped);
}
