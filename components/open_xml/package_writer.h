#pragma once

#include "components/open_xml/xml_writer.h"
#include "components/open_xml/zip_writer.h"

#include <map>

/// The relationship type of an Office document's part: "styles", "slide", ...
std::string OfficeRelationship(std::string_view type);

/// The content type of an Office document's part: the application's ("wordprocessingml") and the part's ("styles").
std::string OfficeContentType(std::string_view application, std::string_view part);

/// A package of the Open Packaging Conventions: the container of XLSX, DOCX, PPTX and XPS.
///
/// Parts are named without a leading slash ("word/document.xml"). Any number of CXmlPart may be open at a time; all
/// are closed before Close, which adds the content types and the relationships and makes the file appear.
/// Failures throw CException.
class CPackageWriter
{
public:
    enum class Target
    {
        Internal,
        External
    };

    /// The source of the relationships of the package itself.
    static constexpr std::string_view kRoot = "";

    explicit CPackageWriter(CStringView path) : m_zip(path) {}

    /// A part that is at hand whole. PNG and JPEG pictures are stored as they are, everything else is compressed.
    void AddPart(std::string name, std::string_view contentType, CByteView bytes);

    /// Answers the relationship's id: "rId1", "rId2" and so on for each source.
    std::string AddRelationship(std::string_view sourcePart, std::string_view type, std::string target,
                                Target mode = Target::Internal);

    /// Adds "docProps/core.xml". Empty texts are left out.
    void AddCoreProperties(CStringView title, CStringView creator);

    void Close();

private:
    friend class CXmlPart;

    struct CRelationship
    {
        std::string type, target;
        Target mode;
    };

    void WriteRelationships(const std::string& source, const std::vector<CRelationship>& relationships);
    void WriteContentTypes();

    CZipWriter m_zip;
    std::vector<std::pair<std::string, std::string>> m_contentTypes;
    std::map<std::string, std::vector<CRelationship>, std::less<>> m_mapRelationships;
};

/// An XML part, written as a stream; it begins with the XML declaration. It is complete after Close.
class CXmlPart : public CXmlWriter
{
public:
    CXmlPart(CPackageWriter& package, std::string name, std::string_view contentType);
    CXmlPart(const CXmlPart&) = delete;
    CXmlPart& operator=(const CXmlPart&) = delete;

    void Close();

private:
    CZipWriter::CEntryStream m_stream;
};
