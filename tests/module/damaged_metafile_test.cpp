// A metafile that is found damaged while it is played fails the export in every kind, with what is wrong in it and
// where: the report's picture file, or the page whose metafile it is. Nothing of it is written on.
#include "tests/components/metafile/records.h"
#include "tests/support/export_test.h"

#include "api/report_objects.h"

using testing::HasSubstr;

namespace
{
/// What the player says of the line below, the first record after the header.
constexpr std::string_view kDamage =
    "damaged metafile: a list beyond the record's end in the record of type 87 at offset 108";

class DamagedMetafile : public CExportTest
{
protected:
    DamagedMetafile()
    {
        // A line of two points that claims a thousand.
        const std::int32_t start = 0, end = 2000 | (1000 << 16);
        Write("damaged.emf",
              ForeignMetafile(2000, 1000, kScreen, {Record(Emr::Polyline16, {0, 0, 2000, 1000, 1000, start, end})}));
    }

    /// The export's failure as the user reads it: the exporter's error, or the engine's complaint about the report.
    std::string FailureOf(const std::string& format, const std::string& report, const std::string& file)
    {
        std::filesystem::remove_all(Path("out"));
        UseFormat(format);
        try
        {
            const CExportOutcome outcome = Export(report, file);
            return outcome.Succeeded() ? "success" : ToUtf8(outcome.DescribeFailure());
        }
        catch (const CException& failure)
        {
            return ToUtf8(GetErrorMessage(failure));
        }
    }

    /// No file of the export holds the damaged line.
    void ExpectNothingOfIt() const
    {
        const std::string damaged = Read("damaged.emf").substr(108, 28);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Path("out")))
        {
            if (entry.is_regular_file())
            {
                EXPECT_THAT(Read(entry.path()), testing::Not(HasSubstr(damaged))) << entry.path();
            }
        }
    }
};

TEST_F(DamagedMetafile, OfAPageNamesThePage)
{
    std::string second = PageJson({TextJson("The second page")});
    second.insert(second.find('{', 1) + 1, R"("Engine": {"Metafile": "damaged.emf"}, )");
    const std::string report = ReportJson({PageJson({TextJson("The first page")}), second});
    struct CCase
    {
        std::string format, file, place;
    };
    const CCase cases[] = {
        {"PDF", "r.pdf", "Page 2: "},
        {"PICTURE_EMF", "r.emf", "Page 2: "},
        {"SVG", "r.svg", "Page 2: "},
        {"XPS", "r.xps", "Page 2: "},
        {"TTY", "r.prn", "Page 2: "},
        {"TXT_LAYOUT", "r.txt", "Page 2: "},
        // The engine makes the picture itself, and names its file.
        {"PICTURE_PNG", "r.png", "page 2: The file \"damaged.emf\": "},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.format);
        EXPECT_THAT(FailureOf(test.format, report, test.file), HasSubstr(test.place + std::string(kDamage)));
        ExpectNothingOfIt();
    }
}

TEST_F(DamagedMetafile, AsAnObjectsPictureNamesItsFileAndAnOffsetInIt)
{
    const std::string drawing = ObjectJson(ObjectType::Drawing, {}, R"("Picture": {"Rect.Pixel": [0, 0, 99, 49]})",
                                           R"("Engine": {"Picture": "damaged.emf"})");
    const std::string report = ReportJson({PageJson({TextJson("The first page")}), PageJson({drawing})});
    for (const auto& [format, file] : {std::pair{"PICTURE_EMF", "r.emf"}, {"DOCX", "r.docx"}, {"PDF", "r.pdf"}})
    {
        SCOPED_TRACE(format);
        EXPECT_THAT(FailureOf(format, report, file),
                    HasSubstr("page 2: The picture \"damaged.emf\" cannot be read: " + std::string(kDamage)));
        ExpectNothingOfIt();
    }
}
} // namespace
