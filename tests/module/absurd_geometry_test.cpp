// Objects placed and sized beyond reason are exported or refused in good time, and never bring the module down.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "api/report_objects.h"
#include "platform/paths.h"

#include <cmath>

namespace
{
/// Just inside the 32-bit range once in 1/1000 mm.
constexpr double kFar = 2147483.0;

std::string HugeFontText(const CBox& box)
{
    return ObjectJson(
        ObjectType::Text, box,
        R"("Paragraph": {"Text": "huge", "Font": "{(0,0,0),2000000000,-2147483647,0,0,0,400,0,0,0,0,0,0,0,0,Arial}",
                         "Alignment": 0, "RVType": 268435456, "Rect.SCM": )" +
            RectJson(box) + "}");
}

/// From the box's top left to its top right, so that no kind needs a picture of it.
std::string HorizontalLine(const CBox& box)
{
    const auto point = [](double x, double y)
    { return "[" + std::to_string(std::llround(x * 1000)) + "," + std::to_string(std::llround(y * 1000)) + "]"; };
    const std::string start = point(box.left, box.top), end = point(box.right, box.top);
    return R"("Start": )" + start + R"(, "End": )" + end + R"(, "Start.SCM": )" + start + R"(, "End.SCM": )" + end;
}

/// Every kind of box an engine should never send, on every object type that carries one.
std::string AbsurdReport()
{
    const std::vector<CBox> boxes{
        {120, 30, 20, 20},          // inverted
        {-500, -500, -400, -450},   // off the page to the top left
        {-kFar, -kFar, kFar, kFar}, // the whole 32-bit plane
        {kFar - 1, kFar - 1, kFar, kFar},
        {20, 20, 20, 20}, // empty
    };
    std::vector<std::string> objects;
    for (const CBox& box : boxes)
    {
        objects.push_back(TextJson("text", box));
        objects.push_back(HugeFontText(box));
        // Shapes reach some kinds as pictures that the engine paints, and it refuses pictures beyond its means.
        if (std::abs(box.left) < kFar)
        {
            objects.push_back(ObjectJson(ObjectType::Rectangle, box, R"("bFill": true, "bFrame": true)"));
            objects.push_back(ObjectJson(ObjectType::Line, box, HorizontalLine(box)));
            objects.push_back(ObjectJson(ObjectType::Ellipse, box));
        }
    }
    objects.push_back(TableJson({{LineType::Body, {"cell"}}}, -kFar));
    return ReportJson({PageJson(objects)});
}

class AbsurdGeometry : public CExportTest, public testing::WithParamInterface<CKind>
{
protected:
    AbsurdGeometry() : CExportTest(GetParam().format) {}
};

TEST_P(AbsurdGeometry, IsExportedOrRefusedWithoutHarm)
{
    const std::string file = "r." + GetParam().extension;
    try
    {
        const CExportOutcome outcome = Export(AbsurdReport(), "absurd/" + file);
        if (outcome.Succeeded())
        {
            for (const CString& result : outcome.files)
                EXPECT_TRUE(std::filesystem::is_regular_file(ToNativePath(result))) << ToUtf8(result);
        }
        else
            EXPECT_NE(outcome.lastError, 0) << "a refusal says why";
    }
    catch (const CException& refusal)
    {
        ADD_FAILURE() << ToUtf8(GetErrorMessage(refusal));
    }
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
    EXPECT_THAT(Export(NumberedPagesReport(2), file), Succeeds()) << "the exporter is still fit for work";
}

INSTANTIATE_TEST_SUITE_P(AllKinds, AbsurdGeometry, testing::ValuesIn(AllKinds()), KindName);
} // namespace
