// What a job has open by handle, from its opening until it is closed, or until the job ends and closes the rest.
#pragma once

#include <map>
#include <optional>
#include <vector>

template <class Item>
class COpenHandles
{
public:
    /// Answers the new item's handle, 1 or more.
    int Open(Item item)
    {
        const int handle = ++m_nLastHandle;
        m_mapItems.emplace(handle, std::move(item));
        return handle;
    }

    /// None for an unknown handle, or one already closed.
    Item* Find(int handle)
    {
        const auto found = m_mapItems.find(handle);
        return found == m_mapItems.end() ? nullptr : &found->second;
    }

    /// The item, taken out; none for an unknown handle.
    std::optional<Item> Close(int handle)
    {
        const auto found = m_mapItems.find(handle);
        if (found == m_mapItems.end())
            return std::nullopt;
        Item item = std::move(found->second);
        m_mapItems.erase(found);
        return item;
    }

    /// The items that were never closed, in the order of their opening.
    std::vector<Item> CloseAll()
    {
        std::vector<Item> items;
        for (auto& [handle, item] : m_mapItems)
            items.push_back(std::move(item));
        m_mapItems.clear();
        return items;
    }

private:
    std::map<int, Item> m_mapItems;
    int m_nLastHandle = 0;
};
