/*
 * Checks the quoted-printable line encoder against a table of edge cases, then packs a page and a
 * picture into an MHTML container and has Python's mail parser unpack it. The comparison is
 * therefore with what an independent reader decodes, byte for byte. The container tests write
 * their inputs into the sandbox before they call WriteMHTML.
 */
#include "platform/encoding.h"
#include "platform/files.h"
#include "tests/support/sandbox.h"
#include "xhtml_exports/xhtml/mhtml_container.h"

#include <gmock/gmock.h>

namespace
{
CString Repeat(char16_t unit, std::size_t count)
{
    return CString(count, unit);
}

TEST(QuotedPrintable, CutsLongLinesWithoutSplittingAnEscapeOrACharacter)
{
    struct Case
    {
        const char* what;
        CString line, expected;
    };
    // A cut line holds up to 73 characters before its closing "=", or 72 and a blank grown to
    // "=20". An escape in the 72nd place would end at 74, so the cut comes before it; in the 71st
    // it ends at 73 and stays.
    const Case cases[] = {
        {"empty line", u"", u"\r\n"},
        {"73 characters", Repeat(u'a', 73), Repeat(u'a', 73) + u"\r\n"},
        {"74 characters", Repeat(u'a', 74), Repeat(u'a', 73) + u"=\r\na\r\n"},
        {"escape at the 72nd place", Repeat(u'a', 71) + u"=" + Repeat(u'b', 5),
         Repeat(u'a', 70) + u"=\r\na=3Dbbbbb\r\n"},
        {"escape at the 71st place", Repeat(u'a', 70) + u"=" + Repeat(u'b', 5),
         Repeat(u'a', 70) + u"=3D=\r\nbbbbb\r\n"},
        {"blank at the end", u"a b ", u"a b=20\r\n"},
        {"blank before a cut", Repeat(u'a', 72) + u" b", Repeat(u'a', 72) + u"=20=\r\nb\r\n"},
        {"surrogate pair at the cut", Repeat(u'a', 72) + u"\U0001F600b", Repeat(u'a', 72) + u"=\r\n\U0001F600b\r\n"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(EncodeQuotedPrintableLine(test.line), test.expected) << test.what;
}

class MHTMLContainer : public CSandboxTest
{
};

TEST_F(MHTMLContainer, HoldsTheDocumentAndItsPicturesForAMailReader)
{
    const std::string page = "<html><body><p style=\"a=b\">" + std::string(150, 'x') +
                             " \xC3\xA9 \xF0\x9F\x98\x80</p>\n\n<img src=\"cid:00010001.png\"/></body></html>";
    // The length is given because the bytes contain zeros, at which a plain C string would end: 8
    // + 4 + 4 makes 16.
    const std::string picture("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    Write("page.htm", page);
    Write("00010001.png", picture);

    WriteMHTML(FromUtf8(Path("page.htm")), FromUtf8(Path("out.mht")), {FromUtf8(Path("00010001.png"))});

    // The standard library's mail reader takes the container apart.
    const std::string parts = Python(R"(
import email, sys
message = email.message_from_binary_file(open(sys.argv[1], 'rb'))
for part in message.walk():
    if part.is_multipart():
        continue
    sys.stdout.buffer.write(part.get('Content-Location', 'html').encode() + b':' + part.get_payload(decode=True) + b'|')
)",
                                     {Path("out.mht")});
    EXPECT_EQ(parts, "html:" + page + "|cid:00010001.png:" + picture + "|");
}

TEST_F(MHTMLContainer, FailsWhenAPictureIsMissing)
{
    Write("page.htm", "<html/>");
    EXPECT_THROW(WriteMHTML(FromUtf8(Path("page.htm")), FromUtf8(Path("out.mht")), {FromUtf8(Path("gone.png"))}),
                 CFileException);
}
} // namespace
