/*
 * Gives CStdioFileEx raw bytes to read as lines, and lines to write whose bytes are then compared.
 * The fixture's helpers keep one order: open, set the code page and the mark option, then move the
 * lines. In a file that is read, a UTF-16 mark decides the decoding; without it the code page
 * does.
 */
#include "frame/text_file.h"
#include "tests/support/sandbox.h"

using testing::ElementsAre;

namespace
{
class TextFiles : public CSandboxTest
{
protected:
    std::vector<CString> ReadLines(const std::string& name, int codePage = CP_ACP)
    {
        CStdioFileEx file(FromUtf8(Path(name)), CStdioFileEx::Mode::Read);
        file.SetCodePage(codePage);
        std::vector<CString> lines;
        for (CString line; file.ReadString(line);)
            lines.push_back(line);
        // The line starts with other text, so that the failed read is seen to clear it.
        CString after = u"untouched";
        EXPECT_FALSE(file.ReadString(after));
        EXPECT_EQ(after, u"") << "the end empties the line";
        return lines;
    }

    std::string WriteLines(std::initializer_list<CStringView> lines, CStdioFileEx::Mode mode, int codePage,
                           bool writeMark = true)
    {
        CStdioFileEx file(FromUtf8(Path("written.txt")), mode);
        file.SetCodePage(codePage);
        file.SetWriteBOM(writeMark);
        for (const CStringView line : lines)
            file.WriteString(line);
        // Closing comes before the file is read back, so that buffered text has reached it.
        file.Close();
        return Read("written.txt");
    }

    static std::string Utf16(std::u16string_view text)
    {
        // The units are copied in the machine's own byte order, which has to be little-endian to
        // fit the \xFF\xFE mark that the tests put in front.
        return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
    }
};

TEST_F(TextFiles, ReadUtf16LinesAfterTheirMark)
{
    Write("marked.txt", "\xFF\xFE" + Utf16(u"Größe €\r\n\n😀 last"));
    EXPECT_THAT(ReadLines("marked.txt"), ElementsAre(u"Größe €", u"", u"😀 last"));

    // Without the mark the same units are 8-bit text: the NUL of the first one ends the line.
    Write("unmarked.txt", Utf16(u"Ab\r\n"));
    EXPECT_THAT(ReadLines("unmarked.txt"), ElementsAre(u"A", u""));
}

TEST_F(TextFiles, ReadCodePagesAndSkipTheUtf8MarkOnlyInUtf8)
{
    Write("utf8.txt", "\xEF\xBB\xBF"
                      "caf\xC3\xA9\r\nx");
    EXPECT_THAT(ReadLines("utf8.txt", CP_UTF8), ElementsAre(u"café", u"x"));
    // In code page 1252 the three bytes of the mark are ordinary characters and stay in the line,
    // and the two bytes of é become two characters.
    EXPECT_THAT(ReadLines("utf8.txt", 1252), ElementsAre(u"ï»¿cafÃ©", u"x"));

    Write("oem.txt", "\x82t\x82\n\x80\xE1");
    EXPECT_THAT(ReadLines("oem.txt", CP_OEM_US), ElementsAre(u"été", u"Çß"));
    // The same bytes read differently here: 0x82 is é in the OEM page but a low quotation mark in
    // the ANSI page.
    EXPECT_THAT(ReadLines("oem.txt", CP_ACP), ElementsAre(u"‚t‚", u"€á"));
}

TEST_F(TextFiles, ReadLinesLongerThanAnyBuffer)
{
    // Long enough to straddle the reads of the file, and ending on an odd byte count in UTF-16.
    const std::u16string longLine(150'001, u'ä');
    Write("long16.txt", "\xFF\xFE" + Utf16(longLine + u"\r\nnext\r\n"));
    EXPECT_THAT(ReadLines("long16.txt"), ElementsAre(longLine, u"next"));

    Write("long8.txt", std::string(150'001, 'x') + "\ny");
    EXPECT_THAT(ReadLines("long8.txt"), ElementsAre(std::u16string(150'001, u'x'), u"y"));
}

TEST_F(TextFiles, WriteUtf16OrACodePageWithTheRightMark)
{
    EXPECT_EQ(WriteLines({u"Größe", u" 😀\r\n"}, CStdioFileEx::Mode::WriteUnicode, CP_ACP),
              "\xFF\xFE" + Utf16(u"Größe 😀\r\n"));
    EXPECT_EQ(WriteLines({u"Größe\r\n"}, CStdioFileEx::Mode::WriteUnicode, CP_ACP, false), Utf16(u"Größe\r\n"));
    // ☺ has no place in code page 1252 and comes out as #, while € and é are the single bytes 0x80
    // and 0xE9.
    EXPECT_EQ(WriteLines({u"€ é ", u"☺\r\n"}, CStdioFileEx::Mode::Write, 1252), "\x80 \xE9 #\r\n")
        << "no mark, and a replacement for what the code page lacks";
    EXPECT_EQ(WriteLines({u"é"}, CStdioFileEx::Mode::Write, CP_UTF8), "\xEF\xBB\xBF\xC3\xA9");
    EXPECT_EQ(WriteLines({u"é"}, CStdioFileEx::Mode::Write, CP_UTF8, false), "\xC3\xA9");
    EXPECT_EQ(WriteLines({u"été"}, CStdioFileEx::Mode::Write, CP_OEM_US), "\x82t\x82");
}

TEST_F(TextFiles, FailToOpenWithAFileException)
{
    EXPECT_THROW(CStdioFileEx(FromUtf8(Path("missing.txt")), CStdioFileEx::Mode::Read), CFileException);
    EXPECT_THROW(CStdioFileEx(FromUtf8(Path("no/such/folder/x.txt")), CStdioFileEx::Mode::Write), CFileException);
}
} // namespace
