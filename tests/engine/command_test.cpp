/*
 * Starts the rvexport program as a user would and checks its exit status, its standard output and
 * its error output. Status 0 means a finished export, 1 a failure and 2 wrong usage; result paths
 * go to standard output and complaints to the error output. Reports, pictures and results lie in
 * the test's own folder, apart from a few system paths that cannot be written. The tests of --ask
 * feed their answers through standard input, one line for each step.
 */
#include "components/metafile/emf_recorder.h"
#include "platform/little_endian.h"
#include "tests/support/reports.h"
#include "tests/support/sandbox.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
class Command : public CSandboxTest
{
protected:
    // Further arguments go behind the fixed ones, and input becomes what the program reads from
    // its standard input. With no input it meets the end at once, which matters for --ask.
    CCommandResult Export(const std::string& report, const std::string& output, const Strings& more = {},
                          const std::string& input = {}) const
    {
        Strings words{BinaryPath("rvexport"), "export", report, "--format", "xml", "--output", output};
        words.insert(words.end(), more.begin(), more.end());
        return RunCommand(words, input);
    }

    // A failure has to give status 1, leave standard output empty and explain itself in exactly
    // one line, so that scripts can rely on all three.
    static void ExpectOneComplaint(const CCommandResult& result, const std::string& part)
    {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, HasSubstr(part));
        EXPECT_EQ(std::ranges::count(result.err, '\n'), 1) << result.err;
    }
};

TEST_F(Command, PrintsOnlyTheResultFilesAsTheirPathsWereGiven)
{
    const std::string report = Write("r.json", NumberedPagesReport(2));
    // The text device writes files of its own; they are named as the others are.
    for (const char* kind : {"xml", "tty", "txt_layout"})
    {
        // The path is relative and its folders do not exist at first. The export has to create
        // them and still print the paths in the form given, not as absolute ones.
        const CCommandResult result = RunCommand({BinaryPath("rvexport"), "export", report, "--format", kind,
                                                  "--output", "new/folder/p%d.out", "--set", "Export.AllInOneFile=0"});
        EXPECT_EQ(result.status, 0) << kind;
        EXPECT_EQ(result.out, "new/folder/p1.out\nnew/folder/p2.out\n") << kind;
        EXPECT_EQ(result.err, "") << kind;
    }
    EXPECT_THAT(OutputOf({BinaryPath("rvexport"), "formats"}), HasSubstr("XML\tXML\n"));
}

// A finished export lists what it wrote, and then tells of the object that it had to leave out.
TEST_F(Command, ListsTheFilesOfAFinishedExportThatLeftAnObjectOut)
{
    // The second closing brace has no opening one, which makes the RTF fail to parse. The page
    // after it shows that the export goes on.
    const std::string rejected = ObjectJson(10, {}, R"("Text": "{\\rtf1 a}}")");
    const std::string report = Write("r.json", ReportJson({PageJson({rejected}), PageJson({TextJson("two")})}));
    const CCommandResult result =
        RunCommand({BinaryPath("rvexport"), "export", report, "--format", "html", "--output", "out/r.htm"});
    // The status is 1 even though a usable file was written and listed, so a caller must look at
    // both.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "out/r.htm\n");
    EXPECT_EQ(result.err, "rvexport: out/r.htm: error -12: RTF-Parsing error 1 occurred.\n");
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("two"));
}

TEST_F(Command, TellsWrongUsageFromFailure)
{
    Write("r.json", NumberedPagesReport(1));
    const std::string rvexport = BinaryPath("rvexport");
    EXPECT_EQ(RunCommand({rvexport}).status, 2);
    EXPECT_EQ(RunCommand({rvexport, "export", "r.json", "--format", "nonesuch", "--output", "r"}).status, 2);
    // A setting without "=" is wrong usage and is refused before an export starts.
    EXPECT_EQ(Export("r.json", "r.xml", {"--set", "no-value"}).status, 2);
    // A folder, with or without its separator, is no file name.
    std::filesystem::create_directory(Path("out"));
    // "out" exists as a folder, so it has to be recognized even without a slash at its end.
    for (const char* folder : {"out/", "out", "."})
    {
        const CCommandResult result = Export("r.json", folder);
        EXPECT_EQ(result.status, 2) << folder;
        EXPECT_THAT(result.err, HasSubstr("needs a file name")) << folder;
    }
    EXPECT_THAT(List("out"), testing::IsEmpty());
    // A report that is missing counts as a failure with status 1, not as wrong usage.
    ExpectOneComplaint(Export("missing.json", "r.xml"), "missing.json");
}

TEST_F(Command, NamesTheFileAndThePlaceOfAMalformedReport)
{
    // A report is a job document directly followed by its pages. The cases below append broken
    // pages to this valid job, so the complaint should name the page and not the job.
    const std::string job = ReportJson({});
    const auto withPicture = [&](const std::string& name)
    { return job + PageJson({ObjectJson(5, {}, {}, R"("Engine": {"Picture": ")" + name + R"("})")}); };
    std::string deep;
    // The 5000 levels are never closed. The complaint has to be about the depth, so reading must
    // stop at 200 levels and not go on to the missing end.
    for (int level = 0; level < 5000; ++level)
        deep += R"({"Page":)";
    Write("outside.png", "x");
    Write("in/damaged.png", "\x89PNG and no more");
    Write("in/r.json", "");
    // The link lies inside the report's folder but leads out of it, so the check has to follow
    // links and not just look at the name.
    std::filesystem::create_symlink(Path("outside.png"), Path("in/link.png"));

    // The place is part of the complaint: one good page before a broken one gives "page 2", and a
    // stray zero byte after the job already counts as page 1. The bytes C3 28 are not valid UTF-8,
    // because C3 needs a continuation byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", "job: The file is empty"},
        {PageJson({}), "job: The document must hold one object"},
        {"[1, 2]", "job: byte 1"},
        {job + PageJson({}) + R"({"Page": {"a": )", "page 2: byte"},
        {job + "{\"Page\": {\"a\": \"\xC3(\"}}", "Invalid encoding"},
        {job + std::string(1, '\0'), "page 1: byte"},
        {job + deep, "deeper than 200"},
        {job + R"({"Page": {"a": [1, 2, 3]}})", "two or four integers"},
        {job + R"({"Page": {"a": [1, {}]}})", "two or four integers"},
        {job + R"({"Page": {"a": null}})", "null"},
        {job + R"({"Page": {"a/b": 1}})", "A name holds"},
        {withPicture("gone.png"), "page 1: The file \"gone.png\" is missing"},
        {withPicture("../outside.png"), "outside the report's folder"},
        {withPicture("link.png"), "outside the report's folder"},
        {withPicture("damaged.png"), "page 1: The picture \"damaged.png\" cannot be read"},
    };
    for (const auto& [report, complaint] : cases)
    {
        Write("in/r.json", report);
        const CCommandResult result = Export("in/r.json", "out/r.xml");
        ExpectOneComplaint(result, complaint);
        EXPECT_THAT(result.err, HasSubstr("in/r.json"));
    }
}

TEST_F(Command, NamesAPageMetafileThatCannotBePlayed)
{
    // The recorder takes its size in 1/100 mm, so 700000 by 5000 is the 7000 × 50 mm of the
    // complaint below.
    const CByteArray tooWide = CEmfRecorder(700000, 5000).Finish();
    // As GDI leaves a metafile in which nothing was drawn, and no frame given.
    CByteArray empty = CEmfRecorder(5000, 5000).Finish();
    // Bytes 8 to 39 of an EMF header hold the bounds and then the frame, four integers each.
    // Setting right and bottom of the bounds, at 16 and 20, to -1 and the rest to 0 makes both
    // rectangles empty.
    for (std::size_t at = 8; at < 40; at += 4)
        WriteLittleEndian<std::int32_t>(empty, at, at == 16 || at == 20 ? -1 : 0);
    // The first picture is no metafile at all. For it the complaint is checked up to the file
    // name, since the wording after that is left open.
    const std::pair<std::string, std::string> pictures[] = {
        {std::string(200, 'x'), "r.json: page 1: The file \"page.emf\": "},
        {std::string(tooWide.begin(), tooWide.end()),
         "r.json: page 1: The file \"page.emf\": The picture is 7000 × 50 mm, larger than the 5080 mm"},
        {std::string(empty.begin(), empty.end()), "r.json: page 1: The file \"page.emf\": The picture has no size"},
    };
    // XPS converts the whole preview at the end, and has to say just as much.
    for (const char* format : {"PICTURE_PNG", "SVG", "PDF", "XPS", "PICTURE_EMF", "TTY"})
    {
        for (const auto& [picture, complaint] : pictures)
        {
            Write("page.emf", picture);
            const std::string report =
                Write("r.json", ReportJson({}) + R"({"Page": {"Engine": {"Metafile": "page.emf"}}})");
            const CCommandResult result =
                RunCommand({BinaryPath("rvexport"), "export", report, "--format", format, "--output", Path("out/p")});
            SCOPED_TRACE(format);
            ExpectOneComplaint(result, complaint);
        }
    }
}

TEST_F(Command, FailsWhenTheOutputCannotBeWritten)
{
    const std::string report = Write("r.json", NumberedPagesReport(20));
    // r.json is a file and cannot serve as a folder, so creating the output folder fails.
    ExpectOneComplaint(Export(report, "r.json/r.xml"), "File exists: r.json/");
    ExpectOneComplaint(Export(report, "/proc/r.xml"), "error -12");
    // On Linux /dev/full can be opened, but writing to it reports a full disk. This reaches errors
    // that come after a successful open.
    ExpectOneComplaint(Export(report, "/dev/full"), "No space left on device");
    // Set after the report was written and used for the last case alone, because it would also
    // limit the files of the cases above.
    const CFileSizeLimit fullDisk(2000);
    ExpectOneComplaint(Export(report, "r.xml"), "File too large");
}

TEST_F(Command, AsksInTheTerminal)
{
    const std::string report = Write("r.json", NumberedPagesReport(2));
    // The answers in order name the file, open the options, untick the single file for all pages,
    // and confirm first the options and then the export. The extension is not typed but appears in
    // the results.
    const std::string nameTheFile = "2 page%d\n", pressOptions = "6\n", untickAllInOne = "7\n", confirm = "\n";
    const CCommandResult result =
        Export(report, "out/r.xml", {"--ask"}, nameTheFile + pressOptions + untickAllInOne + confirm + confirm);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(List("out"), ElementsAre("page1.xml", "page2.xml"));

    // Without any input the questions stay unanswered, and the export ends with error -99 instead
    // of waiting or using defaults.
    const CCommandResult unanswered = Export(report, "out/r.xml", {"--ask"});
    EXPECT_EQ(unanswered.status, 1);
    EXPECT_THAT(unanswered.err, HasSubstr("error -99"));
}

// Inside the module a backslash separates as a slash does; the user reads the paths as the system writes them.
TEST_F(Command, ShowsPathsInTheTerminalAsTheSystemWritesThem)
{
    const std::string report = Write("r.json", NumberedPagesReport(1));
    // The chosen folder does not exist, so confirming brings up a message, and the dialog has to
    // be left with "c" afterwards.
    const std::string chooseMissingFolder = "1 " + Path("missing") + "\\sub\n", confirm = "\n", cancel = "c\n";
    const CCommandResult result =
        Export(report, Path("x") + "\\out/r.xml", {"--ask"}, chooseMissingFolder + confirm + cancel);
    EXPECT_EQ(result.status, 1);
    // The last "rvexport: " begins the program's closing complaint. Cutting there leaves what the
    // dialog itself has shown.
    const std::string shown = result.err.substr(0, result.err.rfind("rvexport: "));
    EXPECT_THAT(shown, HasSubstr("Folder: " + Path("x/out/") + "\n"));
    EXPECT_THAT(shown, HasSubstr("The folder " + Path("missing/sub/") + " does not exist."));
    EXPECT_THAT(shown, Not(HasSubstr("\\")));
}
} // namespace
