#include "platform/page_names.h"

#include "platform/format.h"
#include "platform/paths.h"

namespace
{
constexpr CStringView kPagePlaceholder = u"%d";

/// The page's number in eight digits, with the extension. A main file may itself be named so: the page that would
/// take its name is told apart by its number behind the main file's own.
CString GetNumberedName(int page, CStringView extension, CStringView mainFile)
{
    CString name = Format(u"%08ld%s", page, extension);
    if (name == mainFile)
        name = Format(u"%s-%d%s", GetFileNameFromPath(mainFile, false), page, extension);
    return name;
}
} // namespace

CString InsertPageNumber(CStringView name, int page)
{
    // A folder's name may hold the same characters; only the file's own name is a pattern.
    const CString folder = GetFolderFromPath(name);
    CString file(name.substr(folder.size()));
    ReplaceAll(file, kPagePlaceholder, Format(u"%d", page));
    return folder + file;
}

CString GetPageDocumentPath(CStringView folder, CStringView file, int page)
{
    const CString target = Concat({folder, file});
    if (page == 1 || Contains(GetFileNameFromPath(target), kPagePlaceholder))
        return InsertPageNumber(target, page);
    return Concat({folder, GetNumberedName(page, GetFileExtension(file), GetFileNameFromPath(target))});
}

CString GetPagePictureName(CStringView file, int page, CStringView extension)
{
    if (const std::size_t at = file.find(kPagePlaceholder); at != CStringView::npos)
        return Format(u"%s%d%s", file.substr(0, at), page, file.substr(at + kPagePlaceholder.size()));
    const CString first = file.empty() ? Concat({u"export", extension}) : CString(file);
    return page == 1 ? first : GetNumberedName(page, extension, GetFileNameFromPath(first));
}
