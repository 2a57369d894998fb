/*
 * Checks the platform helpers directly, without an exporter: Base64, text and code page
 * conversion, page numbers in file names, unique files and the replacing of files. The first
 * groups compare tables of inputs and results in memory. The file tests work in a sandbox and look
 * at the folder after each step, since what they check is the state left behind: earlier contents
 * stay until a replacement is closed or a set is committed, and no working files remain.
 */
#include "platform/base64.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/page_names.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tests/support/sandbox.h"

#include <chrono>
#include <numeric>

using testing::ElementsAre;

namespace
{
CByteArray BytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::string Repeat(std::string_view part, std::size_t count)
{
    std::string text;
    for (std::size_t index = 0; index < count; ++index)
        text += part;
    return text;
}

TEST(Base64, EncodesGroupsWithPaddingAndBreaksTheTextForm)
{
    // The wide form breaks after 54 bytes, which make 72 characters, even when nothing follows.
    // 109 bytes are 54 + 54 + 1: two full lines and "eA==". The bytes FB FF give "+" and "/", the
    // two signs of the alphabet that are neither letters nor digits.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {"", ""},
        {"\xFB\xFF", "+/8="},
        {std::string(54, 'x'), Repeat("eHh4", 18) + "\r\n"},
        {std::string(109, 'x'), Repeat("eHh4", 18) + "\r\n" + Repeat("eHh4", 18) + "\r\neA=="},
    };
    for (const auto& [bytes, expected] : cases)
    {
        // Both targets start with contents, so a result with "old" in front would show that Encode
        // appended.
        CString text = u"old";
        CBase64Coding::Encode(BytesOf(bytes), text);
        EXPECT_EQ(text, FromUtf8(expected)) << bytes.size() << " bytes";

        std::string narrow = "old";
        CBase64Coding::Encode(BytesOf(bytes), narrow);
        std::string unbroken = expected;
        std::erase(unbroken, '\r');
        std::erase(unbroken, '\n');
        EXPECT_EQ(narrow, unbroken) << "the byte form has no line breaks";
    }
}

TEST(Base64, DecodesSkippingWhiteSpaceAndRefusesWhatIsNotBase64)
{
    // White space is skipped, and the first "=" ends the reading. "Y=" holds six bits, not a whole
    // byte, and gives nothing. Without padding an incomplete group is refused, as in "YWJjY" with
    // its five characters.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"YW Jj\r\n", "abc"},
        {"\tYWJj YWI=", "abcab"},
        {"YQ==trailing text is ignored", "a"},
        {"YWI=\r\n", "ab"},
        {"", ""},
        {"=", ""},
        {"Y=", ""},
        {"YW!j", std::nullopt},
        {"YWJjY", std::nullopt},
        {"YWJjYWJ", std::nullopt},
        {"YWJj\xC3\xA4", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
    {
        // After a refusal the target has to be empty: it keeps neither its old contents nor the
        // bytes decoded up to the bad character.
        CByteArray bytes = BytesOf("old");
        EXPECT_EQ(CBase64Coding::Decode(text, bytes), expected.has_value()) << text;
        EXPECT_EQ(bytes, BytesOf(expected.value_or(""))) << text;
    }

    // All byte values go through the wide form, whose line breaks Decode has to skip on the way
    // back.
    CByteArray all(256);
    std::iota(all.begin(), all.end(), 0);
    CString text;
    CBase64Coding::Encode(all, text);
    CByteArray back;
    ASSERT_TRUE(CBase64Coding::Decode(ToUtf8(text), back));
    EXPECT_EQ(back, all);
}

TEST(Text, ConvertReplaceAndCount)
{
    EXPECT_EQ(ToUtf8(u"€"), "\xE2\x82\xAC");
    EXPECT_EQ(ToUtf8(u"😀"), "\xF0\x9F\x98\x80");
    // Half a surrogate pair has no UTF-8 form. Each becomes U+FFFD, EF BF BD, and the "x" between
    // them stays.
    EXPECT_EQ(ToUtf8(u"\xDC00x\xD83D"), "\xEF\xBF\xBDx\xEF\xBF\xBD") << "no reader takes half a pair";

    CString text = u"a-a-b";
    // The result of a replacement is not searched again, or replacing "a" by "aa" would never end.
    // An empty search text matches nothing and gives 0, and matches do not overlap: "aaaa" holds
    // "aa" twice.
    EXPECT_EQ(ReplaceAll(text, u"a", u"aa"), 2);
    EXPECT_EQ(text, u"aa-aa-b");
    EXPECT_EQ(ReplaceAll(text, u"", u"x"), 0);
    EXPECT_EQ(CountOccurrences(u"aaaa", u"aa"), 2);
    EXPECT_EQ(CountOccurrences(u"aaaa", u""), 0);

    // The new extension may come with or without its dot. A dot in a folder name such as "out.d"
    // does not count as the start of one, and both kinds of slash end a folder.
    EXPECT_EQ(ChangeFileExtension(u"C:\\out.d\\report.xml", u"zip"), u"C:\\out.d\\report.zip");
    EXPECT_EQ(ChangeFileExtension(u"out.d/report", u".zip"), u"out.d/report.zip");
    EXPECT_EQ(GetFileNameFromPath(u"C:\\a/b.c\\report.tar.gz", false), u"report.tar");
}

TEST(CodePages, ReadAndWriteEveryByteOfWindowsSingleByteCodePages)
{
    std::string all(256, '\0');
    std::iota(all.begin(), all.end(), 0);
    for (const int codePage : {1250, 1251, 1252, 1254, 1256, 1258})
    {
        const CString text = FromCodePage(all, codePage);
        // Bytes to which a code page assigns no character must not become U+FFFD, because several
        // bytes would then share one character and could not be written back.
        EXPECT_EQ(text.find(u'\xFFFD'), CString::npos) << codePage << ": no byte is lost in reading";
        EXPECT_EQ(ToCodePage(text, codePage), all) << codePage;
    }
    // 81 and 8D have no character in 1252 and keep their number; 80 is the euro sign.
    EXPECT_EQ(FromCodePage("\x81\x8D\x80", 1252), u"\x81\x8D\u20AC");
    // All these bytes are below 0x80, yet ESC $ B switches to two-byte characters, so "$$" is one
    // Japanese character. Copying them as ASCII would give the wrong text.
    EXPECT_EQ(FromCodePage("\x1B$B$$\x1B(B", 50220), u"\u3044") << "no short cut for ASCII in a code page that shifts";
    EXPECT_EQ(ToCodePage(u"A", 37), "\xC1") << "nor in EBCDIC";
    // In this German form the byte of "[" stands for "Ä", so a real "[" has no place left and
    // becomes "?".
    EXPECT_EQ(ToCodePage(u"\u00C4[", 20106), "[?") << "nor in a national form of ISO 646";
    EXPECT_THROW(FromCodePage("a", 720), CException);
    EXPECT_FALSE(IsCodePageAvailable(720));
    EXPECT_TRUE(IsCodePageAvailable(20866) && IsCodePageAvailable(CP_UTF8) && IsCodePageAvailable(-1));
}

TEST(PageNames, NumberOnlyTheFilesOwnName)
{
    // The folder "100%done" contains "%d" by chance and has to stay as it is; in the file's own
    // name each "%d" is replaced, so "b%d%d" becomes "b22".
    EXPECT_EQ(InsertPageNumber(u"C:\\100%done\\page%d.htm", 3), u"C:\\100%done\\page3.htm");
    EXPECT_EQ(InsertPageNumber(u"a%d/b%d%d.xml", 2), u"a%d/b22.xml");
    // A name without "%d" serves for page 1 alone. Page 2 gets its number in eight digits and
    // keeps the extension, so that it does not overwrite the first.
    EXPECT_EQ(GetPageDocumentPath(u"x%d\\", u"page.htm", 2), u"x%d\\00000002.htm");
    EXPECT_EQ(GetPageDocumentPath(u"x%d\\", u"p%d.htm", 2), u"x%d\\p2.htm");
    EXPECT_EQ(GetPageDocumentPath(u"x\\", u"page.htm", 1), u"x\\page.htm");
}

class UniqueFiles : public CSandboxTest
{
};

TEST_F(UniqueFiles, AreNewAndEmptyAndGiveUpWhenNoNameIsLeft)
{
    const CString folder = FromUtf8(Path("full"));
    std::filesystem::create_directory(Path("full"));
    const CString first = CreateUniqueFile(folder, u"prn");
    // A folder is accepted with or without a slash at its end.
    const CString second = CreateUniqueFile(folder + u"/", u"prn");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_THAT(ToUtf8(first), testing::MatchesRegex(Path("full") + "[\\\\/]rv[0-9a-f]{4}\\.prn"));
    EXPECT_EQ(Read("full/" + ToUtf8(GetFileNameFromPath(first))), "");

    // A missing folder gives an empty name, not an exception, so callers have to test the result.
    EXPECT_EQ(CreateUniqueFile(FromUtf8(Path("missing")), u"prn"), u"");

    // Every name taken: the attempts end.
    for (unsigned number = 0; number <= 0x7FFF; ++number)
        Write(ToUtf8(Format(u"full/rv%04x.prn", number)), {});
    // Measures the processor time of this thread, so a machine busy with other work does not make
    // the test fail.
    const auto start = ThreadCpuTime();
    EXPECT_EQ(CreateUniqueFile(folder, u"prn"), u"");
    EXPECT_LT(ThreadCpuTime() - start, std::chrono::seconds(5)) << "a few attempts are milliseconds of work";
}

using Replacements = UniqueFiles;

TEST_F(Replacements, TakeTheFilesPlaceOnlyWhenTheyAreWhole)
{
    namespace fs = std::filesystem;
    const CString target = FromUtf8(Path("out/r.htm"));
    Write("out/r.htm", "earlier");
    // Rights that differ from the usual ones show below whether the replacement takes over those
    // of the file it replaces.
    fs::permissions(Path("out/r.htm"), fs::perms::owner_read | fs::perms::owner_write);
    {
        // The block ends without Close, and the destructor has to discard what was written.
        CFile givenUp(target, CFile::Mode::Replace);
        givenUp.Write(AsBytes(std::string_view("half")));
    }
    EXPECT_EQ(Read("out/r.htm"), "earlier");
    EXPECT_THAT(List("out"), ElementsAre("r.htm")) << "the half-written file goes";

    CFile whole(target, CFile::Mode::Replace);
    whole.Write(AsBytes(std::string_view("new")));
    EXPECT_EQ(Read("out/r.htm"), "earlier") << "until it is closed";
    whole.Close();
    EXPECT_EQ(Read("out/r.htm"), "new");
    EXPECT_EQ(fs::status(Path("out/r.htm")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(List("out"), ElementsAre("r.htm"));

    // A link stays a link, and the file it leads to gets the new contents.
    fs::create_symlink(Path("out/r.htm"), Path("link.htm"));
    WriteWholeFile(FromUtf8(Path("link.htm")), {AsBytes(std::string_view("linked"))});
    EXPECT_TRUE(fs::is_symlink(Path("link.htm")));
    EXPECT_EQ(Read("out/r.htm"), "linked");

    // A device is written in place; a folder is no file to replace.
    WriteWholeFile(u"/dev/null", {AsBytes(std::string_view("nothing"))});
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A folder and a path in a missing folder are refused on opening, before anything is written;
    // the listing afterwards confirms that no working file was left.
    EXPECT_THROW(CFile(FromUtf8(Path("out")), CFile::Mode::Replace), CFileException);
    EXPECT_THROW(CFile(FromUtf8(Path("missing/r.htm")), CFile::Mode::Replace), CFileException);
    EXPECT_THAT(List("out"), ElementsAre("r.htm"));

    // A name that leaves no room for the hidden one beside it: the new file is made in the temporary folder and
    // copied over the earlier one only once it is whole, a longer one as well as a shorter one.
    const std::string longName(250, 'n');
    WriteWholeFile(FromUtf8(Path(longName)), {AsBytes(std::string_view("long"))});
    EXPECT_EQ(Read(longName), "long");
    fs::permissions(Path(longName), fs::perms::owner_read | fs::perms::owner_write);
    {
        CFile given(FromUtf8(Path(longName)), CFile::Mode::Replace);
        given.Write(AsBytes(std::string_view("half")));
    }
    EXPECT_EQ(Read(longName), "long") << "a file given up before it is closed leaves the earlier one as it was";
    // The second contents are shorter than the first. A copy that did not cut the file would leave
    // the end of "longer than before" behind "short".
    for (std::string_view earlier = "long"; const std::string_view contents : {"longer than before", "short"})
    {
        CFile copied(FromUtf8(Path(longName)), CFile::Mode::Replace);
        copied.Write(AsBytes(contents));
        EXPECT_EQ(Read(longName), earlier) << "until it is closed";
        copied.Close();
        EXPECT_EQ(Read(longName), contents);
        earlier = contents;
    }
    EXPECT_EQ(fs::status(Path(longName)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THAT(List("tmp"), testing::IsEmpty()) << "nothing is left in the temporary folder";
    {
        // Here no earlier file exists, so giving up has to remove the name altogether.
        CFile given(FromUtf8(Path(std::string(250, 'm'))), CFile::Mode::Replace);
        given.Write(AsBytes(std::string_view("half")));
    }
    EXPECT_FALSE(fs::exists(Path(std::string(250, 'm')))) << "a new file written in place and never closed goes";
}

// The pages of one export take their places together or not at all. The set holds each way of replacing: a rename
// beside the target, a copy over a name that leaves no room beside it, and a file where there was none.
TEST_F(Replacements, OfASetTakeTheirPlacesTogetherOrNotAtAll)
{
    namespace fs = std::filesystem;
    const std::string longName = "set/" + std::string(250, 'n');
    const std::vector<std::string> names = {"set/a.png", longName, "set/new.png", "set/d.png"};
    // Add gives the path to write to in place of the target. Each file is closed before the
    // commit, so its contents are complete by then.
    const auto fill = [&](CReplacementSet& set, std::string_view contents)
    {
        for (const std::string& name : names)
        {
            CFile file(set.Add(FromUtf8(Path(name))), CFile::Mode::Create);
            file.Write(AsBytes(contents));
            file.Close();
        }
    };
    Write("set/a.png", "a earlier");
    Write(longName, "long earlier");
    Write("set/d.png", "d earlier");
    {
        CReplacementSet set;
        // The new contents are longer than the earlier ones, so an undo that wrote the old bytes
        // back without cutting the file would leave a remainder.
        fill(set, "new, and longer than the earlier contents");
        // The last target stops being a file that can be replaced after its new file was written.
        fs::remove(Path("set/d.png"));
        fs::create_directory(Path("set/d.png"));
        try
        {
            set.Commit();
            // Reached only if Commit did not throw.
            ADD_FAILURE() << "a folder took a file's place";
        }
        catch (const CFileException& failure)
        {
            EXPECT_THAT(failure.what(), testing::HasSubstr(Path("set/d.png")));
        }
        // A failed commit gives up its files too, and the set is empty afterwards.
        EXPECT_TRUE(set.IsEmpty());
    }
    EXPECT_EQ(Read("set/a.png"), "a earlier");
    EXPECT_EQ(Read(longName), "long earlier");
    EXPECT_FALSE(fs::exists(Path("set/new.png"))) << "a file that was not there before is taken away again";
    EXPECT_TRUE(fs::is_directory(Path("set/d.png")));
    // The exact list also rules out hidden working files beside the targets.
    EXPECT_THAT(List("set"), testing::UnorderedElementsAre("a.png", std::string(250, 'n'), "d.png"));
    EXPECT_THAT(List("tmp"), testing::IsEmpty());

    // Once every target can take its file, all of them do, and the earlier contents go.
    fs::remove(Path("set/d.png"));
    {
        CReplacementSet set;
        fill(set, "whole");
        set.Commit();
    }
    for (const std::string& name : names)
        EXPECT_EQ(Read(name), "whole") << name;
    EXPECT_THAT(List("set"), testing::UnorderedElementsAre("a.png", std::string(250, 'n'), "new.png", "d.png"));
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}
} // namespace
