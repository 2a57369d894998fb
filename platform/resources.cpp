#include "platform/resources.h"

#include "platform/library.h"

namespace
{
template <class Resource>
const Resource* Find(HMODULE module, std::vector<Resource> CResourceTable::*kind, int id)
{
    const auto getResources = GetFunction<decltype(RavoraGetResources)>(module, "RavoraGetResources");
    if (!getResources)
        return nullptr;
    const std::vector<Resource>& resources = getResources()->*kind;
    const auto found = std::ranges::find(resources, id, &Resource::id);
    return found == resources.end() ? nullptr : &*found;
}

std::uint32_t GetPixel(char mark, COLORREF accent)
{
    constexpr std::uint32_t kOpaque = 0xFF000000;
    switch (mark)
    {
    case '#':
        return kOpaque | RGB(96, 96, 96);
    case '.':
        return kOpaque | kWhite;
    case '*':
        return kOpaque | accent;
    default:
        return 0;
    }
}
} // namespace

std::optional<CString> LoadString(HMODULE module, int id)
{
    const CTextResource* resource = Find(module, &CResourceTable::texts, id);
    return resource ? std::optional(CString(resource->text)) : std::nullopt;
}

std::unique_ptr<CIcon> LoadIcon(HMODULE module, int id, int width, int height)
{
    const CIconResource* resource = Find(module, &CResourceTable::icons, id);
    if (!resource)
        return nullptr;
    auto icon = std::make_unique<CIcon>(CIcon{width, height, {}});
    for (int y = 0; y < height; ++y)
    {
        const std::string_view row = resource->rows[y * resource->rows.size() / height];
        for (int x = 0; x < width; ++x)
            icon->pixels.push_back(GetPixel(row[x * row.size() / width], resource->accent));
    }
    return icon;
}

const CDialogTemplate* FindDialogTemplate(HMODULE module, int id)
{
    return Find(module, &CResourceTable::dialogs, id);
}
