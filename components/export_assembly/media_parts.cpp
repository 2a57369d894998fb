/*
 * Stores pictures in a package and hands out the relationship ids under which other parts show
 * them. A picture takes two steps: AddPicturePart recognises the bytes and adds a part, then
 * RelatePart links that part to its source, once for each pair. Files are remembered by path, so a
 * file shown on ten slides is one part with ten relationships. An empty string stands for "no
 * picture" in both steps.
 */
#include "components/export_assembly/media_parts.h"

#include "platform/encoding.h"
#include "platform/files.h"

#include <cstring>

namespace
{
bool StartsWith(CByteView bytes, std::string_view magic)
{
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

/// The target of a relationship is relative to the folder of its source.
std::string RelativeTarget(std::string_view sourcePart, const std::string& part)
{
    // For "ppt/slides/slide1.xml" the folder is "ppt/slides/", and "ppt/media/image1.png" becomes
    // "../media/image1.png". For "word/document.xml" the picture lies below the folder "word/",
    // which leaves "media/image1.png".
    const std::size_t slash = sourcePart.rfind('/');
    const std::string_view sourceFolder = slash == std::string_view::npos ? "" : sourcePart.substr(0, slash + 1);
    if (part.starts_with(sourceFolder))
        return part.substr(sourceFolder.size());
    // A single step up fits a source two folders deep whose first folder is also the picture's.
    return "../" + part.substr(part.find('/') + 1);
}
} // namespace

std::optional<std::pair<std::string_view, std::string_view>> SniffPicture(CByteView bytes)
{
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return std::pair{"image/png", "png"};
    if (StartsWith(bytes, "\xFF\xD8\xFF"))
        return std::pair{"image/jpeg", "jpeg"};
    if (StartsWith(bytes, "BM"))
        return std::pair{"image/bmp", "bmp"};
    if (StartsWith(bytes, "GIF8"))
        return std::pair{"image/gif", "gif"};
    // An enhanced metafile begins with its header record (type 1) and carries its signature at offset 40. Both
    // document kinds draw it as it stands, so a drawing stays a drawing.
    if (StartsWith(bytes, std::string_view("\x01\0\0\0", 4)) && bytes.size() >= 44 &&
        std::memcmp(bytes.data() + 40, " EMF", 4) == 0)
        return std::pair{"image/x-emf", "emf"};
    return std::nullopt;
}

std::string CMediaParts::Relate(std::string_view sourcePart, CStringView path)
{
    auto known = m_mapPartsByPath.find(CString(path));
    if (known == m_mapPartsByPath.end())
    {
        CByteArray bytes;
        try
        {
            bytes = ReadWholeFile(path);
        }
        catch (const std::exception&)
        {
            // A picture that cannot be read is left out; the rest of the page is still worth having.
        }
        // An unreadable file gives no bytes and so an empty part name. That is remembered as well,
        // so the file is not tried again on later slides.
        known = m_mapPartsByPath.emplace(CString(path), AddPicturePart(bytes)).first;
    }
    return RelatePart(sourcePart, known->second);
}

std::string CMediaParts::RelatePicture(std::string_view sourcePart, CByteView bytes)
{
    // Nothing is looked up by content: the same bytes given twice make two parts.
    return RelatePart(sourcePart, AddPicturePart(bytes));
}

std::string CMediaParts::AddPicturePart(CByteView bytes)
{
    const auto kind = SniffPicture(bytes);
    if (!kind)
        return {};
    // The count rises only for recognised bytes, so a skipped file leaves no gap in the names.
    std::string part = m_sFolder + "image" + std::to_string(++m_nCount) + "." + std::string(kind->second);
    m_package.AddPart(part, kind->first, bytes);
    return part;
}

std::string CMediaParts::RelatePart(std::string_view sourcePart, const std::string& part)
{
    if (part.empty())
        return {};
    const auto key = std::pair{std::string(sourcePart), part};
    auto related = m_mapRelationships.find(key);
    if (related == m_mapRelationships.end())
        related = m_mapRelationships
                      .emplace(key, m_package.AddRelationship(sourcePart, OfficeRelationship("image"),
                                                              RelativeTarget(sourcePart, part)))
                      .first;
    return related->second;
}

std::string CMediaParts::RelateLink(std::string_view sourcePart, std::u16string_view address)
{
    const auto key = std::pair{std::string(sourcePart), std::u16string(address)};
    auto known = m_mapLinks.find(key);
    if (known == m_mapLinks.end())
        known = m_mapLinks
                    .emplace(key, m_package.AddRelationship(sourcePart, OfficeRelationship("hyperlink"),
                                                            ToUtf8(address), CPackageWriter::Target::External))
                    .first;
    return known->second;
}

// The parts known by path stay, so a later slide that shows the same file still shares its part.
void CMediaParts::ForgetSource(std::string_view sourcePart)
{
    std::erase_if(m_mapRelationships, [sourcePart](const auto& entry) { return entry.first.first == sourcePart; });
    std::erase_if(m_mapLinks, [sourcePart](const auto& entry) { return entry.first.first == sourcePart; });
}
