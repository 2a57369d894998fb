#include "components/pdf_engine/invoice.h"

#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/format.h"

#include <algorithm>
#include <pugixml.hpp>

namespace
{
std::string_view LocalName(const pugi::xml_node& node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// The text of the guideline's ID, in lower case; empty when there is none.
std::string FindGuideline(const pugi::xml_document& document)
{
    const pugi::xml_node parameter = document.find_node(
        [](const pugi::xml_node& node) { return LocalName(node) == "GuidelineSpecifiedDocumentContextParameter"; });
    const pugi::xml_node id = parameter.find_child([](const pugi::xml_node& node) { return LocalName(node) == "ID"; });
    std::string text = id.child_value();
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

CInvoiceProfile RecognizeInvoice(const pugi::xml_document& document)
{
    const std::string guideline = FindGuideline(document);
    // The first generation's documents are CrossIndustryDocument; later ones CrossIndustryInvoice.
    if (LocalName(document.document_element()) == "CrossIndustryDocument")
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

/// Whether the document is in UTF-8: read as such, and with no declaration that names another encoding, which
/// the parser leaves to its reader.
bool IsInUtf8(const pugi::xml_document& document, const pugi::xml_parse_result& parsed)
{
    std::string declared = document.child("xml").attribute("encoding").value();
    std::ranges::transform(declared, declared.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return parsed.encoding == pugi::encoding_utf8 && (declared.empty() || declared == "utf-8" || declared == "utf8");
}

/// What keeps the bytes from being one well-formed XML document; none when nothing does.
std::optional<CString> FindXmlFault(const pugi::xml_document& document, const pugi::xml_parse_result& parsed,
                                    std::string_view bytes)
{
    if (!parsed)
        return Format(u"%s at offset %d", FromUtf8(parsed.description()), static_cast<std::int64_t>(parsed.offset));
    // Read as a fragment, the parser keeps what XML forbids around the one document element: text, a second
    // element, or none at all.
    int elements = 0;
    for (const pugi::xml_node& node : document.children())
    {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            return CString(u"text outside the document element");
        if (node.type() == pugi::node_element && ++elements > 1)
            return Format(u"a second document element <%s>", FromUtf8(node.name()));
    }
    if (elements == 0)
        return CString(u"no document element");
    // The parser takes any bytes for UTF-8; a receiver's parser does not.
    if (const std::optional<std::size_t> malformed =
            IsInUtf8(document, parsed) ? FindMalformedUtf8(bytes) : std::nullopt)
        return Format(u"its bytes are no UTF-8 at offset %d", static_cast<std::int64_t>(*malformed));
    return std::nullopt;
}
} // namespace

CInvoice ReadInvoice(CStringView path)
{
    CInvoice invoice{ReadWholeFile(path), {}};
    pugi::xml_document document;
    // The parser tells UTF-16 and UTF-32 by their byte-order marks or first characters, and reads the declaration.
    const pugi::xml_parse_result parsed =
        document.load_buffer(invoice.bytes.data(), invoice.bytes.size(),
                             pugi::parse_default | pugi::parse_fragment | pugi::parse_declaration, pugi::encoding_auto);
    if (const std::optional<CString> fault = FindXmlFault(document, parsed, AsChars(invoice.bytes)))
        throw CException(Format(u"The invoice \"%s\" is not well-formed XML: %s.", path, *fault));
    invoice.profile = RecognizeInvoice(document);
    return invoice;
}
