/*
 * Builds a tree of named values and sub-lists and reads typed values out of it. Texts and entries
 * are cut from one growing memory resource, and siblings form a chain in the order they were
 * added. The readers share one path search, and each falls back when the path is missing or leads
 * to a list.
 */
#include "engine/utility/property_tree.h"

#include "platform/encoding.h"
#include "platform/text.h"

namespace
{
template <std::size_t Count>
std::optional<std::array<int, Count>> ParseNumbers(CStringView text)
{
    std::array<int, Count> numbers{};
    for (int& number : numbers)
    {
        if (text.empty())
            return std::nullopt;
        number = ToInt(text);
        // For "10,20" this drops 3 units and leaves "20"; with no comma left, the minimum drops
        // the rest. The next round then finds an empty text and fails if a number is still due.
        // Text after the last number needed is ignored.
        text.remove_prefix(std::min(text.find(u','), text.size() - 1) + 1);
    }
    return numbers;
}
} // namespace

CPropertyEntry* CPropertyEntry::Find(CStringView path) const
{
    return FollowPath(this, path, [](const CPropertyEntry& child, CStringView wanted) { return child.name == wanted; });
}

CStringView CPropertyEntry::GetText(CStringView path, CStringView fallback) const
{
    const CPropertyEntry* entry = Find(path);
    return entry && !entry->isList ? entry->value : fallback;
}

int CPropertyEntry::GetInt(CStringView path, int fallback) const
{
    const CPropertyEntry* entry = Find(path);
    return entry && !entry->isList ? ToInt(entry->value) : fallback;
}

std::optional<CRect> CPropertyEntry::GetRect(CStringView path) const
{
    const auto sides = ParseNumbers<4>(GetText(path));
    return sides ? std::optional(CRect{(*sides)[0], (*sides)[1], (*sides)[2], (*sides)[3]}) : std::nullopt;
}

std::optional<CPoint> CPropertyEntry::GetPoint(CStringView path) const
{
    const auto coordinates = ParseNumbers<2>(GetText(path));
    return coordinates ? std::optional(CPoint{(*coordinates)[0], (*coordinates)[1]}) : std::nullopt;
}

char16_t* CPropertyTree::AllocateText(std::size_t length)
{
    return static_cast<char16_t*>(m_memory.allocate((length + 1) * sizeof(char16_t), alignof(char16_t)));
}

CStringView CPropertyTree::Store(std::string_view utf8)
{
    // UTF-8 never has fewer bytes than the same text has UTF-16 units, so the byte count is room
    // enough.
    char16_t* units = AllocateText(utf8.size());
    char16_t* end = std::remove(units, units + DecodeUtf8(utf8, units), u'\0');
    *end = 0;
    return {units, end};
}

CStringView CPropertyTree::Store(CStringView text)
{
    char16_t* units = AllocateText(text.size());
    CopyToBuffer(text, units, text.size() + 1);
    return {units, text.size()};
}

CPropertyEntry& CPropertyTree::AddValue(CPropertyEntry& parent, CStringView name, CStringView value)
{
    // The resource frees memory without running destructors, which suits an entry made only of
    // views, pointers and flags.
    auto* entry = static_cast<CPropertyEntry*>(m_memory.allocate(sizeof(CPropertyEntry), alignof(CPropertyEntry)));
    std::construct_at(entry, CPropertyEntry{.name = name, .value = value});
    (parent.lastChild ? parent.lastChild->next : parent.firstChild) = entry;
    parent.lastChild = entry;
    return *entry;
}

CPropertyEntry& CPropertyTree::AddList(CPropertyEntry& parent, CStringView name)
{
    CPropertyEntry& list = AddValue(parent, name, u"");
    list.isList = true;
    return list;
}

CPropertyEntry& CPropertyTree::ProvideList(CPropertyEntry& parent, CStringView name)
{
    CPropertyEntry* entry = parent.Find(name);
    if (entry && entry->isList)
        return *entry;
    // The old value is hidden, not unlinked, so pointers to it stay valid while exporters'
    // searches pass it by.
    if (entry)
        entry->isHidden = true;
    return AddList(parent, name);
}

void CPropertyTree::SetValue(CPropertyEntry& parent, CStringView name, CStringView text)
{
    if (CPropertyEntry* entry = parent.Find(name))
        *entry = {.name = entry->name, .value = Store(text), .next = entry->next};
    else
        AddValue(parent, name, Store(text));
}
