/*
 * Builds report text from the inside out: a box becomes a rectangle, texts become paragraphs and
 * objects, objects become a page, and pages follow the job as separate JSON values on lines of
 * their own. Each function returns finished text that the next one embeds unchanged. Nothing is
 * parsed or checked on the way, so members passed in must already be valid JSON. Join sets the
 * commas, which lets optional parts be left empty.
 */
#include "tests/support/reports.h"

#include "platform/encoding.h"
#include "platform/format.h"

#include <cmath>

namespace
{
/// Joins the parts that are not empty.
std::string Join(const std::vector<std::string>& parts, const std::string& separator = ",")
{
    std::string whole;
    // The separator goes in only between parts with content, so "", "a", "", "b" gives "a,b" with
    // no stray comma.
    for (const std::string& part : parts)
        whole += (whole.empty() || part.empty() ? "" : separator) + part;
    return whole;
}

std::string Number(double value)
{
    return std::to_string(std::llround(value));
}

std::string ParagraphJson(const std::string& text, const CBox& box)
{
    return R"("Paragraph": {"Text": )" + Quoted(text) +
           R"(, "Font": "default", "Alignment": 0, "RVType": 268435456, "Rect.SCM": )" + RectJson(box) + "}";
}
} // namespace

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' || c == '\\' || (c >= 0 && c < ' ') ? ToUtf8(Format(u"\\u%04x", c)) : std::string(1, c);
    return quoted + '"';
}

std::string RectJson(const CBox& box)
{
    return "[" +
           Join(
               {Number(box.left * 1000), Number(box.top * 1000), Number(box.right * 1000), Number(box.bottom * 1000)}) +
           "]";
}

std::string ObjectJson(int type, const CBox& box, const std::string& own, const std::string& root)
{
    return "{" +
           Join({R"("Type": )" + std::to_string(type), root,
                 R"("Standard Properties": {"Rect.SCM": )" + RectJson(box) + "}",
                 R"("Type Dependent Properties": {)" + Join({R"("PaintRect.SCM": )" + RectJson(box), own}) + "}"}) +
           "}";
}

std::string TextJson(const std::string& text, const CBox& box, const std::string& root)
{
    return ObjectJson(1, box, ParagraphJson(text, box), root);
}

std::string ParagraphsJson(const CBox& box, const std::vector<std::pair<std::string, CBox>>& paragraphs)
{
    std::vector<std::string> parts;
    // ParagraphJson answers a member with its key, but elements of an array have none, so the key
    // is cut off.
    for (const auto& [text, rect] : paragraphs)
        parts.push_back(ParagraphJson(text, rect).substr(std::string_view(R"("Paragraph": )").size()));
    return ObjectJson(1, box, R"("Paragraph": [)" + Join(parts) + "]");
}

std::string TableJson(const std::vector<CTableRow>& rows, double top)
{
    constexpr double kLeft = 20, kCellWidth = 30, kRowHeight = 6;
    // Starts without width or height and grows row by row. With a row of two cells and a row of
    // one from top 40, it ends at left 20, top 40, right 80, bottom 52.
    CBox whole{kLeft, top, kLeft, top};
    std::vector<std::string> lines;
    for (const CTableRow& row : rows)
    {
        CBox box{kLeft, whole.bottom, kLeft, whole.bottom + kRowHeight};
        std::vector<std::string> cells;
        for (const std::string& text : row.cells)
        {
            // Each cell starts at the right edge of the one before, 20 to 50 and then 50 to 80;
            // the row's left edge is put back after the loop.
            box = {box.right, box.top, box.right + kCellWidth, box.bottom};
            cells.push_back(TextJson(text, box, R"("Visible": true, "Width": )" + Number(kCellWidth * 100)));
        }
        box.left = kLeft;
        whole = {kLeft, top, std::max(whole.right, box.right), box.bottom};
        lines.push_back(R"({"TableID": "Table", "InternalType": {"LineType": )" + std::to_string(row.lineType) +
                        R"(}, "Rect.SCM": )" + RectJson(box) + R"(, "Cell": [)" + Join(cells) + "]}");
    }
    return ObjectJson(6, whole, R"("Line": [)" + Join(lines) + "]", R"("ID": "1", "Identifier": "Table")");
}

std::string PageJson(const std::vector<std::string>& objects, bool landscape)
{
    const int width = landscape ? 297 : 210, height = landscape ? 210 : 297;
    // At 600 pixels to 25.4 mm, with both numbers times ten to stay whole, 210 mm gives 4961
    // pixels and 297 mm gives 7016.
    const auto x = MulDiv(width, 6000, 254), y = MulDiv(height, 6000, 254);
    const CString properties = Format(
        uR"("Standard Properties": {"Rect": [0, 0, %d, %d], "PageInfo": {"nPixelsPerInchX": 600, "nPixelsPerInchY": 600,
        "nPixelsX": %d, "nPixelsY": %d, "nPixelsPhysicalX": %d, "nPixelsPhysicalY": %d, "nPaperFormat": 9,
        "nOrientation": %d, "ProjectType": 2}})",
        width * 100, height * 100, x, y, x, y, landscape ? 2 : 1);
    return R"({"Page": {)" + ToUtf8(properties) + R"(, "Object": [)" + Join(objects) + "]}}";
}

std::string ReportJson(const std::vector<std::string>& pages, const std::string& job)
{
    const std::string usual = R"("sProjectName": "Test", "nUnit": 5, "sDecimalSep": 46,
        "DefaultFont": "{(0,0,0),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,Arial}", "Engine": {"ThousandsSep": ","})";
    return R"({"Job": {)" + Join({job, usual}) + "}}\n" + Join(pages, "\n");
}

std::string NumberedPagesReport(int pageCount)
{
    std::vector<std::string> pages;
    for (int number = 1; number <= pageCount; ++number)
        pages.push_back(PageJson({TextJson("Page " + std::to_string(number))}));
    return ReportJson(pages);
}
