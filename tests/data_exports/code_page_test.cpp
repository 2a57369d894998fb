// The engine's code page, through the text that an exporter writes in it.
#include "api/report_objects.h"
#include "tests/support/export_test.h"

using testing::HasSubstr;

namespace
{
class CodePage : public CExportTest
{
protected:
    CodePage() : CExportTest("TXT") {}

    /// A table of one cell, exported as ANSI text in the code page that the engine passes.
    CExportOutcome ExportCell(int codePage, const std::string& text)
    {
        const std::string report = ReportJson({PageJson({TableJson({{LineType::Body, {text}}})})},
                                              R"("Engine": {"CodePage": )" + std::to_string(codePage) + "}");
        return Export(report, "r.csv", {{"TXT.Charset", "ANSI"}, {"TXT.FrameChar", "NONE"}});
    }

    /// The file as Python decodes it with its codec of that name, without its line end.
    std::string Decoded(const std::string& codec) const
    {
        return Python("import sys\n"
                      "print(open(sys.argv[1], 'rb').read().decode(sys.argv[2]).rstrip('\\r\\n'), end='')",
                      {Path("out/r.csv"), codec});
    }
};

TEST_F(CodePage, WritesTheTextInEveryCodePageThatHasAnotherNameInTheLibrary)
{
    struct CCase
    {
        int codePage;
        std::string codec, text;
    };
    const CCase cases[] = {
        {20866, "koi8_r", "Привет, мир"}, {21866, "koi8_u", "Ґанок і їжак"},     {28591, "latin_1", "Grüße"},
        {28592, "iso8859_2", "Łódź"},     {28597, "iso8859_7", "Ελλάδα"},        {28599, "iso8859_9", "Işık"},
        {28605, "iso8859_15", "Š 5 €"},   {51932, "euc_jp", "日本語のテキスト"}, {54936, "gb18030", "中文 𠀀"},
        {65000, "utf_7", "a+b € 😀"},      {10000, "mac_roman", "Café"},          {1251, "cp1251", "Привет"},
        {932, "cp932", "ｶﾀｶﾅ"},
    };
    for (const CCase& test : cases)
    {
        ASSERT_THAT(ExportCell(test.codePage, test.text), Succeeds()) << test.codePage;
        EXPECT_EQ(Decoded(test.codec), test.text) << test.codePage;
    }
}

// A character that the code page lacks becomes that code page's own question mark: 6F in EBCDIC, where the byte 3F
// is the control character SUB.
TEST_F(CodePage, ReplacesACharacterThatItLacksByItsOwnQuestionMark)
{
    const std::pair<int, std::string> cases[] = {{37, "cp037"},    {500, "cp500"},    {1140, "cp1140"},
                                                 {1252, "cp1252"}, {20866, "koi8_r"}, {50220, "iso2022_jp"}};
    for (const auto& [codePage, codec] : cases)
    {
        ASSERT_THAT(ExportCell(codePage, "Nr. 5 \u2713 ok"), Succeeds()) << codePage;
        EXPECT_EQ(Decoded(codec), "Nr. 5 ? ok") << codePage;
    }
    ASSERT_THAT(ExportCell(37, "\u2713"), Succeeds());
    EXPECT_EQ(Read("out/r.csv").substr(0, 1), "\x6F");
}

// Windows reads each unassigned byte of its code page 1252 as the control character of the same number, and writes
// it back: no byte is lost on the way through the text.
TEST_F(CodePage, KeepsTheUnassignedBytesOf1252AndComposesAccents)
{
    ASSERT_THAT(ExportCell(1252, "a\u0081\u008D\u008F\u0090\u009D\u0080b"), Succeeds());
    EXPECT_EQ(Read("out/r.csv"), "a\x81\x8D\x8F\x90\x9D?b\r\n") << "U+0080 is no gap: 80 is the euro sign";

    ASSERT_THAT(ExportCell(1252, "Gru\u0308ner, Cafe\u0301, n\u0303, q\u0308"), Succeeds());
    EXPECT_EQ(Read("out/r.csv"), "Gr\xFCner, Caf\xE9, \xF1, q?\r\n") << "a letter that 1252 lacks keeps its mark apart";
}

// The layout text draws its pages through the text device, which is told the engine's code page on its own way.
// Each character keeps its columns there: a wide one that the code page writes takes two without a blank, one that
// it lacks a stand-in and a blank; a mark that it can neither join to its letter nor write is left out.
TEST_F(CodePage, WritesTheLayoutTextInTheEnginesCodePageToo)
{
    UseFormat("TXT_LAYOUT");
    struct CCase
    {
        int codePage;
        std::string codec, text, shown;
    };
    const CCase cases[] = {
        {1251, "cp1251", "Кабель 5 м", "Кабель 5 м"},
        {20866, "koi8_r", "Кабель 5 м", "Кабель 5 м"},
        {65000, "utf_7", "茶茶|Кабель", "茶茶|Кабель"},
        {936, "gbk", "茶茶|x", "茶茶|x"},
        {1252, "cp1252", "茶|\u0E01\u0E34\u0E19|Mu\u0308ller", "? |??|Müller"},
    };
    for (const CCase& test : cases)
    {
        const std::string report = ReportJson({PageJson({TextJson(test.text)})},
                                              R"("Engine": {"CodePage": )" + std::to_string(test.codePage) + "}");
        ASSERT_THAT(Export(report, "r.csv", {{"TXT.Charset", "ANSI"}}), Succeeds()) << test.codePage;
        EXPECT_THAT(Decoded(test.codec), HasSubstr(test.shown)) << test.codePage;
    }
}

TEST_F(CodePage, RefusesOneThatCannotBeConverted)
{
    for (const int codePage : {720, 99999, -5})
    {
        const CExportOutcome outcome = ExportCell(codePage, "plain ASCII");
        EXPECT_EQ(outcome.lastError, ExportError::StepFailed) << codePage;
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("Code page " + std::to_string(codePage))) << codePage;
    }
    ASSERT_THAT(ExportCell(0, "\u00E9"), Succeeds()) << "0 is the system's code page";
    EXPECT_EQ(Read("out/r.csv"), "\xE9\r\n");
}

// The text device would only answer that it could not write the page.
TEST_F(CodePage, RefusesOneThatCannotBeConvertedOnTheTextDeviceAsTheTableTextDoes)
{
    struct CCase
    {
        std::string format, key, ansi, other;
    };
    const CCase cases[] = {
        {"TXT_LAYOUT", "TXT.Charset", "ANSI", "UTF8"},
        {"TTY", "TTY.Emulation", "PlainTextANSI", "PlainTextUTF8"},
    };
    const std::string report = ReportJson({PageJson({TextJson("Kabel 5 m")})}, R"("Engine": {"CodePage": 99999})");
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.format);
        std::filesystem::remove_all(Path("out"));
        UseFormat(test.format);
        const CExportOutcome outcome = Export(report, "r.txt", {{test.key, test.ansi}});
        EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
        EXPECT_EQ(ToUtf8(outcome.errorText), "Code page 99999 is not one that this system can convert.");
        EXPECT_THAT(List("out"), testing::IsEmpty());
        EXPECT_THAT(Export(report, "r.txt", {{test.key, test.other}}), Succeeds()) << "a text that needs none of it";
    }
}
} // namespace
