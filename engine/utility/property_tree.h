// The store behind the property lists, as the engine itself sees it.
#pragma once

#include "api/exporter.h"

#include <memory_resource>
#include <optional>

/// A value or a sub-list. Its texts are terminated and live as long as its tree.
struct CPropertyEntry
{
    CStringView name;
    CStringView value = u"";
    CPropertyEntry* firstChild = nullptr;
    CPropertyEntry* lastChild = nullptr;
    CPropertyEntry* next = nullptr;
    bool isList = false;

    /// The engine's own: no exporter sees it.
    bool isHidden = false;

    /// The first entry at a "/"-separated path, hidden or not; null when there is none.
    CPropertyEntry* Find(CStringView path) const;

    CStringView GetText(CStringView path, CStringView fallback = {}) const;
    int GetInt(CStringView path, int fallback = 0) const;
    std::optional<CRect> GetRect(CStringView path) const;
    std::optional<CPoint> GetPoint(CStringView path) const;

    /// Visits the sub-lists of that name, hidden or not.
    template <class Visitor>
    void ForEachList(CStringView childName, Visitor&& visit) const
    {
        for (CPropertyEntry* child = firstChild; child; child = child->next)
        {
            if (child->isList && child->name == childName)
                visit(*child);
        }
    }
};

/// What the utility module looks for behind the object that comes with a job or a page.
struct IPropertySource : IUnknown
{
    static constexpr GUID IID = MakeRavoraId(0x3CBAE4FF);

    virtual CPropertyEntry& GetRoot() = 0;
};

/// One description. Entries and texts are cut from large blocks and are freed all at once.
class CPropertyTree final : public CComObject<IPropertySource>
{
public:
    CPropertyEntry& GetRoot() override { return m_root; }

    /// Copies a UTF-8 text into the tree. NUL characters, which would end it early, are left out.
    CStringView Store(std::string_view utf8);
    CStringView Store(CStringView text);

    /// Names and values come from Store, or are literals.
    CPropertyEntry& AddList(CPropertyEntry& parent, CStringView name);
    CPropertyEntry& AddValue(CPropertyEntry& parent, CStringView name, CStringView value);

    /// The sub-list of that name, which is added when it is missing.
    CPropertyEntry& ProvideList(CPropertyEntry& parent, CStringView name);

    /// Replaces or adds a value; the text is copied.
    void SetValue(CPropertyEntry& parent, CStringView name, CStringView text);

private:
    static constexpr std::size_t kFirstBlockSize = std::size_t{64} * 1024;

    char16_t* AllocateText(std::size_t length);

    std::pmr::monotonic_buffer_resource m_memory{kFirstBlockSize};
    CPropertyEntry m_root{.name = u"", .isList = true};
};

/// Follows a "/"-separated path through the children that `matches(child, name)` accepts.
template <class Matches>
CPropertyEntry* FollowPath(const CPropertyEntry* start, CStringView path, Matches matches)
{
    auto* entry = const_cast<CPropertyEntry*>(start);
    while (entry && !path.empty())
    {
        const CStringView name = path.substr(0, path.find(u'/'));
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        entry = entry->firstChild;
        while (entry && !matches(*entry, name))
            entry = entry->next;
    }
    return entry;
}
