/*
 * Writes the parts of an Office package into a ZIP file and keeps the book-keeping that ties them
 * together. Part contents go to the archive as they come, while content types and relationships
 * are gathered in memory until CPackageWriter::Close turns them into parts of their own. CXmlPart
 * joins the XML writer to an archive entry: the writer's buffer empties into the entry's stream.
 * Whatever is to be listed must therefore be added before Close.
 */
#include "components/open_xml/package_writer.h"

namespace
{
constexpr std::string_view kContentTypesPart = "[Content_Types].xml";

/// For the package's own parts, which the list of content types does not name.
constexpr std::string_view kUnlisted = "";

std::string GetRelationshipId(std::size_t number)
{
    return "rId" + std::to_string(number);
}
} // namespace

std::string OfficeRelationship(std::string_view type)
{
    return "http://schemas.openxmlformats.org/officeDocument/2006/relationships/" + std::string(type);
}

std::string OfficeContentType(std::string_view application, std::string_view part)
{
    return "application/vnd.openxmlformats-officedocument." + std::string(application) + "." + std::string(part) +
           "+xml";
}

// The base class is constructed before m_stream, so its callback must not run during that
// construction; it is first needed when the buffer is flushed. The callback holds this object's
// address, so the object must stay where it is.
CXmlPart::CXmlPart(CPackageWriter& package, std::string name, std::string_view contentType)
    : CXmlWriter([this](std::string_view bytes) { m_stream.Write(AsBytes(bytes)); }),
      m_stream(package.m_zip, name, true)
{
    // The name is moved away only now, after the stream has been opened with it.
    if (contentType != kUnlisted)
        package.m_contentTypes.emplace_back(std::move(name), contentType);
    Declaration();
}

void CXmlPart::Close()
{
    // The end of the text is still in the writer's buffer and has to reach the entry before the
    // entry is closed.
    Flush();
    m_stream.Close();
}

void CPackageWriter::AddPart(std::string name, std::string_view contentType, CByteView bytes)
{
    CZipWriter::CEntryStream stream(m_zip, name, contentType != "image/png" && contentType != "image/jpeg");
    stream.Write(bytes);
    stream.Close();
    // Listed after the bytes are written, so a write that throws leaves no content type behind.
    m_contentTypes.emplace_back(std::move(name), contentType);
}

std::string CPackageWriter::AddRelationship(std::string_view sourcePart, std::string_view type, std::string target,
                                            Target mode)
{
    // The id is the entry's place in its source's list, counted from 1, and WriteRelationships
    // counts the same way again. Entries must therefore not be removed or reordered once an id is
    // handed out. Adding the same target twice gives two ids.
    std::vector<CRelationship>& relationships = m_mapRelationships[std::string(sourcePart)];
    relationships.push_back({std::string(type), std::move(target), mode});
    return GetRelationshipId(relationships.size());
}

void CPackageWriter::AddCoreProperties(CStringView title, CStringView creator)
{
    const std::string name = "docProps/core.xml";
    // Each call adds a relationship and a part of the same name, so this is to be called once per
    // package.
    AddRelationship(kRoot, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                    name);
    CXmlPart part(*this, name, "application/vnd.openxmlformats-package.core-properties+xml");
    part.Start("cp:coreProperties")
        .Attribute("xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties")
        .Attribute("xmlns:dc", "http://purl.org/dc/elements/1.1/");
    if (!title.empty())
        part.Element("dc:title").Text(title);
    if (!creator.empty())
        part.Element("dc:creator").Text(creator);
    part.End();
    part.Close();
}

void CPackageWriter::WriteRelationships(const std::string& source, const std::vector<CRelationship>& relationships)
{
    // If there is no slash, rfind gives npos, and adding 1 wraps it to 0, which leaves the folder
    // empty. "word/document.xml" becomes "word/_rels/document.xml.rels", and "a.xml" becomes
    // "_rels/a.xml.rels".
    const std::size_t nameStart = source.rfind('/') + 1;
    CXmlPart part(*this, source.substr(0, nameStart) + "_rels/" + source.substr(nameStart) + ".rels", kUnlisted);
    part.Start("Relationships").Attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
    for (std::size_t number = 0; const CRelationship& relationship : relationships)
    {
        auto element = part.Element("Relationship");
        element.Attribute("Id", GetRelationshipId(++number))
            .Attribute("Type", relationship.type)
            .Attribute("Target", relationship.target);
        // Internal is what readers assume when the attribute is absent.
        if (relationship.mode == Target::External)
            element.Attribute("TargetMode", "External");
    }
    part.End();
    part.Close();
}

void CPackageWriter::WriteContentTypes()
{
    CXmlPart part(*this, std::string(kContentTypesPart), kUnlisted);
    part.Start("Types").Attribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    // This default by extension gives the relationship parts their type, so they need no entry of
    // their own. Parts in the list get an Override, with the leading slash that their stored names
    // lack.
    part.Element("Default")
        .Attribute("Extension", "rels")
        .Attribute("ContentType", "application/vnd.openxmlformats-package.relationships+xml");
    part.Element("Default").Attribute("Extension", "xml").Attribute("ContentType", "application/xml");
    for (const auto& [name, type] : m_contentTypes)
        part.Element("Override").Attribute("PartName", "/" + name).Attribute("ContentType", type);
    part.End();
    part.Close();
}

void CPackageWriter::Close()
{
    // The map is sorted, so these parts come out in the order of their sources' names, whatever
    // the order of the calls that added them.
    for (const auto& [source, relationships] : m_mapRelationships)
        WriteRelationships(source, relationships);
    WriteContentTypes();
    // Programs that guess a file's type look for this entry at its start.
    m_zip.Close(kContentTypesPart);
}
