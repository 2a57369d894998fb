/*
 * Writes the dates and the XMP metadata of a document as UTF-8 strings, put together piece by
 * piece. MakeXmpPacket lays down the PDF/A identification, the document texts, the dates and, when
 * there is an invoice, the blocks of InvoiceDescription, which in turn uses PropertyDescription.
 * Both date formats go through FormatTime, so the same moment gives the same second in the
 * document information and in the metadata.
 */
#include "components/pdf_engine/pdf_xmp.h"

#include "platform/encoding.h"
#include "platform/xml_text.h"

namespace
{
std::string FormatTime(std::time_t moment, const char* format)
{
    // Splits the moment in UTC, which is why the formats can end in a literal "Z". gmtime_r fills
    // the local structure, so calls on several threads don't share a result.
    std::tm parts{};
    gmtime_r(&moment, &parts);
    // The longer of the two formats takes 20 characters and the closing null. strftime leaves the
    // contents undefined when the room is too small, so a longer format needs a larger array.
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

/// A moment as XMP writes it: "2026-12-29T10:15:00Z".
std::string FormatXmpDate(std::time_t moment)
{
    return FormatTime(moment, "%Y-%m-%dT%H:%M:%SZ");
}

/// One property of the invoice's schema, as the extension schema declares it.
std::string PropertyDescription(const char* name, const char* description)
{
    // Name and description go in as they are, so they have to be literals without markup
    // characters. Each property is declared as Text.
    return std::string("<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>") + name +
           "</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType>"
           "<pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>" +
           description + "</pdfaProperty:description></rdf:li>";
}

std::string InvoiceDescription(const CInvoiceProfile& invoice)
{
    // Both blocks below use the same prefix and namespace: the first sets the properties, the
    // second declares them, and the namespace ties the two together.
    const std::string prefix = ToUtf8(invoice.schemaPrefix), space = ToUtf8(invoice.schemaNamespace);
    // With the prefix "fx", the name "Version" and the value "1.0" this gives
    // "<fx:Version>1.0</fx:Version>".
    const auto property = [&](const char* name, const std::string& value)
    { return "<" + prefix + ":" + name + ">" + value + "</" + prefix + ":" + name + ">"; };
    // PDF/A accepts properties outside its predefined schemas only when an extension schema
    // declares them. A property added here therefore needs a PropertyDescription of the same name
    // below, and a renamed one must change in both places.
    return "<rdf:Description rdf:about=\"\" xmlns:" + prefix + "=\"" + space + "\">" +
           property("DocumentType", "INVOICE") + property("DocumentFileName", ToUtf8(invoice.fileName)) +
           property("Version", ToUtf8(invoice.version)) +
           property("ConformanceLevel", ToXmlText(invoice.conformanceLevel)) +
           "</rdf:Description>"
           "<rdf:Description rdf:about=\"\" xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
           "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" "
           "xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">"
           "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">"
           "<pdfaSchema:schema>Electronic invoice</pdfaSchema:schema>"
           "<pdfaSchema:namespaceURI>" +
           space + "</pdfaSchema:namespaceURI><pdfaSchema:prefix>" + prefix +
           "</pdfaSchema:prefix><pdfaSchema:property><rdf:Seq>" +
           PropertyDescription("DocumentFileName", "The name of the embedded XML invoice file") +
           PropertyDescription("DocumentType", "INVOICE") +
           PropertyDescription("Version", "The version of the invoice's XML schema") +
           PropertyDescription("ConformanceLevel", "The conformance level of the invoice") +
           "</rdf:Seq></pdfaSchema:property></rdf:li></rdf:Bag></pdfaExtension:schemas></rdf:Description>";
}
} // namespace

std::string FormatPdfDate(std::time_t moment)
{
    return FormatTime(moment, "D:%Y%m%d%H%M%SZ");
}

std::string MakeXmpPacket(const CPdfInformation& information, std::time_t moment,
                          const std::optional<CInvoiceProfile>& invoice)
{
    // One string serves as creation, modification and metadata date, so the three can't differ.
    const std::string date = FormatXmpDate(moment);
    // The begin attribute holds the byte order mark in UTF-8, by which a scanner tells the
    // packet's encoding. Part 3 and conformance B are written unconditionally, so the packet suits
    // only a document that is meant to conform to them.
    std::string packet = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                         "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"
                         "<pdfaid:part>3</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance></rdf:Description>\n"
                         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                         "<dc:format>application/pdf</dc:format>";
    // An empty text leaves its property out altogether instead of writing an empty one. Dublin
    // Core has title and description as language alternatives, hence the rdf:Alt with "x-default".
    if (!information.title.empty())
        packet += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + ToXmlText(information.title) +
                  "</rdf:li></rdf:Alt></dc:title>";
    // The creator is an ordered list, but the author text becomes a single entry even when it
    // names several people.
    if (!information.author.empty())
        packet += "<dc:creator><rdf:Seq><rdf:li>" + ToXmlText(information.author) + "</rdf:li></rdf:Seq></dc:creator>";
    if (!information.subject.empty())
        packet += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + ToXmlText(information.subject) +
                  "</rdf:li></rdf:Alt></dc:description>";
    packet += "</rdf:Description>\n<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">";
    // Producer and keywords are plain texts in the PDF schema, so they take no rdf container.
    if (!information.producer.empty())
        packet += "<pdf:Producer>" + ToXmlText(information.producer) + "</pdf:Producer>";
    if (!information.keywords.empty())
        packet += "<pdf:Keywords>" + ToXmlText(information.keywords) + "</pdf:Keywords>";
    packet += "</rdf:Description>\n<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
              "<xmp:CreateDate>" +
              date + "</xmp:CreateDate><xmp:ModifyDate>" + date + "</xmp:ModifyDate><xmp:MetadataDate>" + date +
              "</xmp:MetadataDate></rdf:Description>\n";
    // Stays ahead of the closing rdf:RDF, since the invoice blocks are descriptions of their own.
    if (invoice)
        packet += InvoiceDescription(*invoice) + "\n";
    // Room to change the packet in place, as XMP recommends.
    return packet + "</rdf:RDF>\n</x:xmpmeta>\n" + std::string(2000, ' ') + "\n<?xpacket end=\"w\"?>";
}
