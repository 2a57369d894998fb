#include "platform/control.h"

#include "platform/text.h"

void CControl::Select(int index)
{
    const bool inside = index >= 0 && index < std::ssize(items);
    value = inside ? index : -1;
    text = inside ? items[index] : CString();
}

int CControl::FindItem(CStringView prefix) const
{
    const auto found = std::ranges::find_if(items, [&](CStringView item)
                                            { return EqualsNoCase(item.substr(0, prefix.size()), prefix); });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}
