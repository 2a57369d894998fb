/*
 * Turns passwords into the bytes that each encryption level takes, and explains when that cannot
 * be done. EncodePassword passes AES-256 passwords on as UTF-8 and maps the others character by
 * character through two tables and the part of Latin-1 that both encodings share.
 * FindPasswordFault runs the same conversion and discards the bytes, so the check made when a
 * document is opened cannot differ from the encoding itself.
 */
#include "components/pdf_engine/pdf_passwords.h"

#include "platform/encoding.h"
#include "platform/format.h"

#include <algorithm>
#include <array>

namespace
{
/// The characters of PDFDocEncoding that are not those of Latin-1 at the same place: from 0x18 and from 0x80 on.
constexpr std::array<char16_t, 8> kAccents = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
// A sign's index is its offset from 0x80, so the 0 must keep its place: it stands for the empty
// 0x9F, and the euro sign after it, at index 32, becomes 0xA0.
constexpr std::array<char16_t, 33> kSigns = {0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039,
                                             0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A,
                                             0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, 0x0178, 0x017D, 0x0131,
                                             0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};
constexpr char kFirstAccent = 0x18;
constexpr unsigned char kFirstSign = 0x80;

std::optional<char> ToPdfDocEncoding(char16_t character)
{
    if (const auto* accent = std::ranges::find(kAccents, character); accent != kAccents.end())
        return static_cast<char>(kFirstAccent + (accent - kAccents.begin()));
    // Without the test for 0, a null character would match the empty place and come out as 0x9F.
    if (const auto* sign = std::ranges::find(kSigns, character); character != 0 && sign != kSigns.end())
        return static_cast<char>(kFirstSign + (sign - kSigns.begin()));
    // Latin-1 but for the places that the encoding gives to other characters, or leaves empty.
    const bool isControl = character < 0x20 && character != u'\t' && character != u'\n' && character != u'\r';
    // Refuses 0xA0 too, since that byte is the euro sign here and not Latin-1's no-break space.
    if (isControl || (character >= 0x7F && character <= 0xA0) || character == 0xAD || character > 0xFF)
        return std::nullopt;
    return static_cast<char>(character);
}
} // namespace

std::optional<std::string> EncodePassword(CStringView password, PdfEncryptionLevel level)
{
    if (level == PdfEncryptionLevel::AES256)
        return ToUtf8(password);
    std::string encoded;
    for (const char16_t character : password)
    {
        // Goes by UTF-16 units; both halves of a surrogate pair lie above 0xFF and are refused.
        const std::optional<char> byte = ToPdfDocEncoding(character);
        if (!byte)
            return std::nullopt;
        encoded += *byte;
    }
    return encoded;
}

std::optional<CString> FindPasswordFault(CStringView userPassword, CStringView ownerPassword, PdfEncryptionLevel level)
{
    // An empty password encodes to an empty string, which still counts as a value and so is no
    // fault. When both passwords fail, the user password is reported.
    for (const auto& [password, role] : {std::pair{userPassword, u"user"}, {ownerPassword, u"owner"}})
    {
        // The password itself is never told.
        if (!EncodePassword(password, level))
            return Format(u"The %s password holds characters that AES-128 encryption cannot carry: its passwords are "
                          u"Western European letters, digits and signs (PDFDocEncoding) only, and no reader could "
                          u"open the document with it. AES-256 encryption takes any password.",
                          role);
    }
    return std::nullopt;
}
