/*
 * Checks how the files written per page get their names beside the export's own file and beside
 * files that are already in the folder. Both tests export a report of three numbered pages, then
 * compare the listed names and the text inside the files. The first provokes a clash with the main
 * file, the second puts other files where page files would go.
 */
#include "tests/support/export_test.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class PageFiles : public CExportTest
{
};

TEST_F(PageFiles, NeverTakeTheNameOfTheExportsOwnFile)
{
    struct CCase
    {
        std::string format, extension;
        Options options;
    };
    const CCase cases[] = {
        {"HTML", ".htm", {{"Export.AllInOneFile", "0"}}},
        {"XHTML", ".htm", {{"Export.AllInOneFile", "0"}}},
        {"XML", ".xml", {{"Export.AllInOneFile", "0"}}},
        {"DOCX", ".docx", {{"DOCX.AllPagesOneFile", "0"}}},
        {"TTY", ".prn", {{"TTY.Emulation", "PlainTextUTF8"}}},
        {"TXT_LAYOUT", ".txt", {{"Export.AllInOneFile", "0"}, {"TXT.Charset", "UTF8"}}},
        {"PICTURE_PNG", ".png", {}},
        {"SVG", ".svg", {}},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.format);
        // The HTML and XHTML cases use the same names, so files left by one case could pass for
        // the results of the next.
        std::filesystem::remove_all(Path("out"));
        UseFormat(test.format);
        const std::string main = "00000002" + test.extension;
        const CExportOutcome outcome = Export(NumberedPagesReport(3), main, test.options);
        ASSERT_THAT(outcome, Succeeds());
        Strings pages;
        for (const std::string& name : NamesOf(outcome))
        {
            if (name.ends_with(test.extension))
                pages.push_back(name);
        }
        // The main file holds page 1 and has taken the name that page 2 would get, so page 2 moves
        // to 00000002-2. Page 3 meets no clash and keeps 00000003.
        const std::string second = "00000002-2" + test.extension, third = "00000003" + test.extension;
        EXPECT_THAT(pages, ElementsAre(main, second, third));
        // A DOCX is a compressed package and a PNG holds pixels, so a search of their bytes would
        // not find the page text.
        if (test.extension == ".docx" || test.extension == ".png")
            continue;
        EXPECT_THAT(Read("out/" + main), HasSubstr("Page 1"));
        EXPECT_THAT(Read("out/" + second), HasSubstr("Page 2"));
        EXPECT_THAT(Read("out/" + third), HasSubstr("Page 3"));
    }
}

TEST_F(PageFiles, OfTheLayoutTextThatAreJoinedLeaveTheUsersFilesAlone)
{
    UseFormat("TXT_LAYOUT");
    // These are the names that pages 2 and 3 take when the kind writes a file per page, so writing
    // the pages there before joining them would destroy this content.
    Write("out/00000002.txt", "mine");
    Write("out/00000003.txt", "mine too");
    const CExportOutcome outcome = Export(NumberedPagesReport(3), "r.txt", {{"TXT.Charset", "UTF8"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.txt"));
    EXPECT_THAT(List("out"), ElementsAre("00000002.txt", "00000003.txt", "r.txt"));
    EXPECT_EQ(Read("out/00000002.txt"), "mine");
    EXPECT_EQ(Read("out/00000003.txt"), "mine too");
    const std::string text = Read("out/r.txt");
    EXPECT_LT(text.find("Page 1"), text.find("Page 2"));
    EXPECT_LT(text.find("Page 2"), text.find("Page 3"));
    EXPECT_THAT(List("tmp"), IsEmpty());
}
} // namespace
