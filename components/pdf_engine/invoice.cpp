#include "components/pdf_engine/invoice.h"

#include "platform/encoding.h"

#include <algorithm>

namespace
{
/// The text of the first element whose name ends in this, without its namespace prefix; empty when there is none.
std::string FindGuideline(std::string_view xml)
{
    const std::size_t parameter = xml.find("GuidelineSpecifiedDocumentContextParameter");
    if (parameter == std::string_view::npos)
        return {};
    const std::size_t id = xml.find("ID>", parameter);
    if (id == std::string_view::npos)
        return {};
    const std::size_t end = xml.find('<', id + 3);
    std::string text(xml.substr(id + 3, end == std::string_view::npos ? 0 : end - id - 3));
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

CInvoiceProfile RecognizeInvoice(std::string_view xml)
{
    const std::string guideline = FindGuideline(xml);
    // The first generation's documents are CrossIndustryDocument; later ones CrossIndustryInvoice.
    if (xml.find("CrossIndustryDocument") != std::string_view::npos)
    {
        const char* level = Has(guideline, "extended") ? "EXTENDED" : Has(guideline, "comfort") ? "COMFORT" : "BASIC";
        return {
            u"ZUGFeRD-invoice.xml", u"urn:ferd:pdfa:CrossIndustryDocument:invoice:1p0#", u"zf", u"1.0", FromUtf8(level),
            u"Alternative"};
    }
    const char* level = Has(guideline, "minimum")     ? "MINIMUM"
                        : Has(guideline, "basicwl")   ? "BASIC WL"
                        : Has(guideline, "basic")     ? "BASIC"
                        : Has(guideline, "extended")  ? "EXTENDED"
                        : Has(guideline, "xrechnung") ? "XRECHNUNG"
                                                      : "EN 16931";
    // The two smallest profiles are not invoices in law; the file is data that goes with the document.
    const bool isData = Has(guideline, "minimum") || Has(guideline, "basicwl");
    return {u"factur-x.xml", u"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#",
            u"fx",           u"1.0",
            FromUtf8(level), isData ? u"Data" : u"Alternative"};
}
