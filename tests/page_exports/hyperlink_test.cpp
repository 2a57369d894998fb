#include "tests/support/export_test.h"

#include <algorithm>
#include <sstream>

namespace
{
constexpr double kPointsPerMillimetre = 72 / 25.4;

struct CLinkArea
{
    std::string address;
    double left, top, right, bottom; ///< in millimetres from the page's top left corner
};

class PageHyperlinks : public CExportTest
{
protected:
    PageHyperlinks()
    {
        // One link on a line of its own text, and one that wraps onto a second line.
        m_sReport = ReportJson({PageJson({
            TextJson(
                R"(Read <!--begin:hyperlink="https://example.org/brewing"-->how to brew it<!--end:hyperlink--> first.)",
                {20, 20, 190, 30}),
            TextJson(
                R"(See <!--BEGIN:HYPERLINK="https://example.org/a?b=1&c='2'"-->the whole list of our teas<!--end:hyperlink-->)",
                {20, 40, 60, 60}),
        })});
    }

    /// The links of the first page as MuPDF finds them, from the top of the page down.
    std::vector<CLinkArea> ReadLinks(const std::string& file) const
    {
        Write("links.js", "var links = new Document(scriptArgs[0]).loadPage(0).getLinks();\n"
                          "for (var i = 0; i < links.length; ++i)\n"
                          "    print(links[i].bounds.join(' ') + ' ' + links[i].uri);\n");
        std::istringstream lines(OutputOf({"mutool", "run", Path("links.js"), Path("out/" + file)}));
        std::vector<CLinkArea> links;
        CLinkArea link;
        while (lines >> link.left >> link.top >> link.right >> link.bottom >> link.address)
        {
            for (double* edge : {&link.left, &link.top, &link.right, &link.bottom})
                *edge /= kPointsPerMillimetre;
            links.push_back(link);
        }
        std::ranges::sort(links, {}, &CLinkArea::top);
        return links;
    }

    std::string m_sReport;
};

TEST_F(PageHyperlinks, LeadFromTheWordsOfTheirLinkTextsInPDFAndXPS)
{
    for (const char* kind : {"PDF", "XPS"})
    {
        UseFormat(kind);
        const std::string file = std::string("r.") + kind;
        ASSERT_THAT(Export(m_sReport, file), Succeeds()) << kind;
        const std::vector<CLinkArea> links = ReadLinks(file);
        ASSERT_EQ(links.size(), 3U) << kind;

        // "Read " stands before the link, " first." after it, all on the text's first line.
        const CLinkArea& brewing = links[0];
        EXPECT_EQ(brewing.address, "https://example.org/brewing") << kind;
        EXPECT_GT(brewing.left, 27) << kind;
        EXPECT_LT(brewing.right, 60) << kind;
        EXPECT_NEAR(brewing.top, 20, 1) << kind;
        EXPECT_NEAR(brewing.bottom, 24, 1.5) << kind;

        // The wrapped link covers the end of the first line and the start of the next.
        for (const CLinkArea& part : {links[1], links[2]})
            EXPECT_EQ(part.address, "https://example.org/a?b=1&c='2'") << kind;
        EXPECT_GT(links[1].left, 25) << kind;
        EXPECT_NEAR(links[2].left, 20, 0.5) << kind;
        EXPECT_NEAR(links[2].top, links[1].bottom, 0.5) << kind;
        EXPECT_LE(std::max(links[1].right, links[2].right), 60.5) << kind;
    }
}

// An address without its own scheme is reached over HTTP, as in the HTML family; one that would run a script leads
// nowhere.
TEST_F(PageHyperlinks, LeadWhereTheirAddressesSayInEveryKindOfPage)
{
    const std::string report = ReportJson({PageJson({
        TextJson(R"(Our <!--begin:hyperlink="www.example.org/tea"-->teas<!--end:hyperlink-->)", {20, 20, 190, 30}),
        TextJson(R"(A <!--begin:hyperlink="JavaScript://%0Alocation=1"-->trap<!--end:hyperlink-->)", {20, 40, 190, 50}),
        TextJson(R"(A <!--begin:hyperlink="file:///srv/list.pdf"-->list<!--end:hyperlink-->)", {20, 60, 190, 70}),
    })});
    const std::vector<std::string> expected = {"http://www.example.org/tea", "http://JavaScript://%0Alocation=1",
                                               "file:///srv/list.pdf"};
    for (const char* kind : {"PDF", "XPS"})
    {
        UseFormat(kind);
        const std::string file = std::string("r.") + kind;
        ASSERT_THAT(Export(report, file), Succeeds()) << kind;
        std::vector<std::string> addresses;
        for (const CLinkArea& link : ReadLinks(file))
            addresses.push_back(link.address);
        EXPECT_EQ(addresses, expected) << kind;
    }
    UseFormat("SVG");
    ASSERT_THAT(Export(report, "r.svg"), Succeeds());
    std::string hrefs;
    for (int i = 1; i <= 3; ++i)
        hrefs += OutputOf({"xmllint", "--xpath",
                           "string((//*[local-name()='a'])[" + std::to_string(i) + "]/@*[local-name()='href'])",
                           Path("out/r.svg")});
    EXPECT_EQ(hrefs, expected[0] + "\n" + expected[1] + "\n" + expected[2] + "\n");
}

TEST_F(PageHyperlinks, LeadFromTheWordsOfTheirLinkTextsInSVG)
{
    UseFormat("SVG");
    ASSERT_THAT(Export(m_sReport, "r.svg"), Succeeds());
    const auto xpath = [this](const std::string& expression) {
        return OutputOf({"xmllint", "--xpath", expression, Path("out/r.svg")});
    };
    EXPECT_EQ(xpath("count(//*[local-name()='a'])"), "3\n");
    EXPECT_EQ(xpath("string((//*[local-name()='a'])[3]/@*[local-name()='href'])"), "https://example.org/a?b=1&c='2'\n");
    const double left = std::stod(xpath("string((//*[local-name()='a'])[1]/*/@x)"));
    const double width = std::stod(xpath("string((//*[local-name()='a'])[1]/*/@width)"));
    EXPECT_GT(left, 27);
    EXPECT_LT(left + width, 60);
}
} // namespace
