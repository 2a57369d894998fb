// An object's picture that cannot be written costs the export its success, and nothing else: every page is written
// without the picture, and the error names the picture's file and the reason.
#include "tests/support/export_test.h"

#include "api/report_objects.h"
#include "platform/paths.h"

using testing::HasSubstr;

namespace
{
class ObjectPictures : public CExportTest
{
protected:
    ObjectPictures() { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    /// A drawing on the first page and a text on the second.
    static std::string DrawingReport()
    {
        const std::string drawing = ObjectJson(ObjectType::Drawing, {}, R"("Picture": {"Rect.Pixel": [0, 0, 99, 49]})",
                                               R"("Engine": {"Picture": "logo.png"})");
        return ReportJson({PageJson({drawing}), PageJson({TextJson("The second page")})});
    }
};

TEST_F(ObjectPictures, ThatCannotBeWrittenFailTheExportAfterEveryPage)
{
    struct CCase
    {
        std::string format, file, picture;
        std::vector<std::string> pages; ///< with the text of the second page
        Options options;
    };
    const CCase cases[] = {
        {"HTML", "r.htm", "00000001.jpg", {"r.htm"}},
        {"XHTML", "r.htm", "00010000.jpg", {"r.htm"}},
        {"HTML5", "r.htm", "00010000.jpg", {"r2.htm"}},
        {"XML", "r.xml", "00000001.jpg", {"r.xml"}},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.format);
        std::filesystem::remove_all(Path("out"));
        std::filesystem::create_directories(Path("out/" + test.picture));
        UseFormat(test.format);
        const CExportOutcome outcome = Export(DrawingReport(), test.file, test.options);

        EXPECT_EQ(outcome.lastError, ExportError::StepFailed);
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("Is a directory: "));
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr(test.picture));
        for (const std::string& page : test.pages)
            EXPECT_THAT(Read("out/" + page), HasSubstr("The second page"));
        for (const CString& file : outcome.files)
            EXPECT_TRUE(std::filesystem::is_regular_file(ToNativePath(file))) << ToUtf8(file) << " is listed";
        EXPECT_TRUE(std::filesystem::is_directory(Path("out/" + test.picture)));
    }
}
} // namespace
