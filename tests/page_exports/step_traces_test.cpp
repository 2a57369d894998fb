#include "tests/support/export_test.h"

using testing::HasSubstr;
using testing::Not;

namespace
{
class PageExportTraces : public CExportTest
{
};

// Whoever reads a trace finds each kind's steps under the names that kind has always used.
TEST_F(PageExportTraces, NameTheStepsAsEachKindDoes)
{
    struct Case
    {
        const char* format;
        const char* beginLine;
        const char* parametersPrefix; ///< nullptr for a kind whose options stream has no lines of its own
    };
    const Case cases[] = {
        {"PDF", "PDF:OnBeginExporting()", "PDF"},
        {"SVG", "SVG:OnBeginExporting()", "SVG"},
        {"PICTURE_PNG", "PIC:OnBeginExporting()", nullptr},
        {"PICTURE_MULTITIFF", "PIC:OnBeginExporting()", nullptr},
        {"TTY", "CExportTypeTTY::OnBeginExporting()", nullptr},
        {"XPS", "CExportTypeXPS::OnBeginExporting()", nullptr},
    };
    for (const Case& test : cases)
    {
        UseFormat(test.format);
        StartTracing();
        m_sTrace.clear();
        LoadOptions(SaveOptions());
        for (const char* step : {":SetParameters()", ":GetParameters()"})
        {
            const std::string line = std::string(test.parametersPrefix ? test.parametersPrefix : "") + step;
            EXPECT_EQ(m_sTrace.find(line) != std::string::npos, test.parametersPrefix != nullptr)
                << test.format << step;
        }
        ASSERT_THAT(Export(ReportJson({PageJson({TextJson("x")})}), "t.x"), Succeeds()) << test.format;
        EXPECT_THAT(m_sTrace, HasSubstr(test.beginLine)) << test.format;
        EXPECT_THAT(m_sTrace, Not(HasSubstr(": CExportType"))) << test.format;
    }
}
} // namespace
