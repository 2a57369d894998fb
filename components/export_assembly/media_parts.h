// The pictures of a package: each file once, as a part of its own, related to every part that shows it.
#pragma once

#include "components/open_xml/package_writer.h"

#include <map>
#include <optional>

class CMediaParts
{
public:
    /// `folder` is where the pictures go, such as "word/media/".
    CMediaParts(CPackageWriter& package, std::string folder) : m_package(package), m_sFolder(std::move(folder)) {}

    /// The relationship id under which the part shows the picture; empty when the file is missing or no picture.
    std::string Relate(std::string_view sourcePart, CStringView path);

    /// The same for a picture of its own, such as one that a text holds.
    std::string RelatePicture(std::string_view sourcePart, CByteView bytes);

    /// The relationship id of a hyperlink's address, which the part shows; each address once per part.
    std::string RelateLink(std::string_view sourcePart, std::u16string_view address);

    /// Forgets the relationships of a part, once it is complete.
    void ForgetSource(std::string_view sourcePart);

private:
    /// The part of a picture file of that kind; empty for bytes that are no picture.
    std::string AddPicturePart(CByteView bytes);
    std::string RelatePart(std::string_view sourcePart, const std::string& part);

    CPackageWriter& m_package;
    std::string m_sFolder;
    std::map<CString, std::string> m_mapPartsByPath; ///< empty for a file that is no picture
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> m_mapRelationships;
    std::map<std::pair<std::string, std::u16string>, std::string, std::less<>> m_mapLinks;
    int m_nCount = 0;
};

/// The content type and extension of a picture by its first bytes; none for anything else.
std::optional<std::pair<std::string_view, std::string_view>> SniffPicture(CByteView bytes);
