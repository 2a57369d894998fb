// The property lists as an exporter sees them.
#include "api/utility_module.h"
#include "engine/utility/property_tree.h"
#include "platform/archive.h"
#include "platform/format.h"

struct CUtilPropertyList
{
    // This reference keeps the source alive while exporters hold nodes, which are plain pointers
    // into its tree.
    CComPtr<IPropertySource> source;
};

namespace
{
constexpr std::int32_t kFound = 0;

// Hidden entries are passed over instead of ending the search, so a visible sibling of the same
// name is still found. Case counts. A null node gives null, and an empty path gives the node
// itself.
HPROPNODE FindVisible(HPROPNODE node, LPCWSTR path)
{
    return FollowPath(node, ViewOf(path),
                      [](const CPropertyEntry& child, CStringView name) {
                          return child.name.size() == name.size() && !child.isHidden &&
                                 std::ranges::equal(child.name, name);
                      });
}

// A sub-list under this key counts as not found, so the readers below use their fallback for it.
HPROPNODE FindValue(HPROPNODE node, LPCWSTR key)
{
    HPROPNODE entry = FindVisible(node, key);
    return entry && !entry->isList ? entry : nullptr;
}

HPROPNODE ParentOrRoot(HPROPLIST list, HPROPNODE parent)
{
    // A null parent stands for the root. With no list either, the result is null, which the path
    // search passes through.
    return parent || !list ? parent : &list->source->GetRoot();
}

/// `parse` answers an optional value for an entry.
template <class Value, class Parse>
std::int32_t GetValue(HPROPNODE node, LPCWSTR key, Value* value, Value fallback, Parse parse)
{
    HPROPNODE entry = FindValue(node, key);
    // Text that `parse` rejects is treated like a missing key: the fallback is stored and the
    // result is kPropertyNotFound.
    const std::optional<Value> parsed = entry ? parse(*entry) : std::nullopt;
    *value = parsed.value_or(fallback);
    return parsed ? kFound : kPropertyNotFound;
}

void DumpChildren(CArchive& file, const CPropertyEntry& list, std::size_t depth)
{
    for (HPROPNODE child = list.firstChild; child; child = child->next)
    {
        if (child->isHidden)
            continue;
        const CString indent(2 * depth, u' ');
        // The form for a list has no place for the value. A list Page holding x with the value 1
        // gives "[Page]" and, two spaces further in, "x=1".
        WriteUTF8(file, Format(child->isList ? u"%s[%s]\n" : u"%s%s=%s\n", indent, child->name, child->value));
        DumpChildren(file, *child, depth + 1);
    }
}
} // namespace

HPROPLIST UtilPropOpenHost(IUnknown* host)
{
    auto source = CComPtr<IPropertySource>::Query(host);
    // A host that offers no property source gives a null list. Otherwise the caller owns the
    // result and hands it back through UtilPropClose.
    return source ? std::make_unique<CUtilPropertyList>(CUtilPropertyList{std::move(source)}).release() : nullptr;
}

std::int32_t UtilPropGetRoot(HPROPLIST list)
{
    // Only tells whether there is a root; callers reach it by passing a null parent.
    return list ? kFound : kPropertyNotFound;
}

void UtilPropClose(HPROPLIST list)
{
    const std::unique_ptr<CUtilPropertyList> owner(list);
}

HPROPNODE UtilPropFind(HPROPLIST list, HPROPNODE parent, LPCWSTR path, std::int32_t mode)
{
    // Only mode 0 lets a null parent mean the root; in other modes it finds nothing.
    return FindVisible(mode == 0 ? ParentOrRoot(list, parent) : parent, path);
}

// Unlike UtilPropFind, this ignores case and lets a null parent mean the root every time.
HPROPNODE UtilPropLookup(HPROPLIST list, HPROPNODE parent, LPCWSTR path)
{
    return FollowPath(ParentOrRoot(list, parent), ViewOf(path),
                      [](const CPropertyEntry& child, CStringView name)
                      { return !child.isHidden && EqualsNoCase(child.name, name); });
}

std::int32_t UtilPropGetInt(HPROPLIST, HPROPNODE node, LPCWSTR key, std::int32_t* value, std::int32_t fallback)
{
    return GetValue(node, key, value, fallback,
                    [](const CPropertyEntry& entry) { return std::optional(ToInt(entry.value)); });
}

std::int32_t UtilPropGetBool(HPROPLIST, HPROPNODE node, LPCWSTR key, std::int32_t* value, std::int32_t fallback)
{
    // An entry that exists counts as found whatever its text, so the fallback is not used for a
    // value that is neither a number nor "true".
    return GetValue(
        node, key, value, fallback,
        [](const CPropertyEntry& entry)
        { return std::optional<std::int32_t>(ToInt(entry.value) != 0 || EqualsNoCase(entry.value, u"true")); });
}

std::int32_t UtilPropGetColor(HPROPLIST, HPROPNODE node, LPCWSTR key, COLORREF* value, COLORREF fallback)
{
    // Read as 64 bits because a COLORREF is unsigned: 4294967295 does not fit a signed 32-bit
    // number.
    return GetValue(node, key, value, fallback,
                    [](const CPropertyEntry& entry)
                    { return std::optional(static_cast<COLORREF>(ToInt64(entry.value))); });
}

std::int32_t UtilPropGetRect(HPROPLIST, HPROPNODE node, LPCWSTR key, RECT* value, const RECT* fallback)
{
    // The fallback is read before the key is looked up, so it must not be null even when the key
    // exists.
    return GetValue(node, key, value, *fallback,
                    [](const CPropertyEntry& entry) -> std::optional<RECT>
                    {
                        // The empty path makes the entry read its own value. Fewer than four
                        // numbers give no rectangle.
                        if (const auto rect = entry.GetRect({}))
                            return RECT{ClampToInt(rect->left), ClampToInt(rect->top), ClampToInt(rect->right),
                                        ClampToInt(rect->bottom)};
                        return std::nullopt;
                    });
}

std::int32_t UtilPropGetPoint(HPROPLIST, HPROPNODE node, LPCWSTR key, POINT* value, const POINT* fallback)
{
    // "12,5" gives the point (12, 5), while "12" alone leads to the fallback, which must not be
    // null here either.
    return GetValue(node, key, value, *fallback,
                    [](const CPropertyEntry& entry) -> std::optional<POINT>
                    {
                        if (const auto point = entry.GetPoint({}))
                            return POINT{ClampToInt(point->x), ClampToInt(point->y)};
                        return std::nullopt;
                    });
}

std::int32_t UtilPropGetStringLength(HPROPLIST, HPROPNODE node, LPCWSTR key, LPCWSTR fallback)
{
    // The terminator is not counted, so a buffer for UtilPropGetString needs one more unit.
    if (HPROPNODE entry = FindValue(node, key))
        return ClampToInt(entry->value.size());
    return fallback ? ClampToInt(ViewOf(fallback).size()) : kPropertyNotFound;
}

std::int32_t UtilPropGetString(HPROPLIST, HPROPNODE node, LPCWSTR key, char16_t* buffer, std::uint32_t capacity,
                               LPCWSTR fallback)
{
    HPROPNODE entry = FindValue(node, key);
    // The buffer receives the fallback when the key is missing, and the result still says
    // kPropertyNotFound.
    CopyToBuffer(entry ? entry->value : ViewOf(fallback), buffer, capacity);
    return entry ? kFound : kPropertyNotFound;
}

std::int32_t UtilPropEnum(HPROPLIST list, HPROPNODE node, PropEnumCallback* callback, void* context)
{
    if (!node)
        return kPropertyNotFound;
    for (HPROPNODE child = node->firstChild; child; child = child->next)
    {
        // The callback goes on by answering 1; any other answer ends the walk, which still counts
        // as found. Sub-lists come with their node, values with null. The bare pointers rely on
        // the texts being terminated.
        if (!child->isHidden &&
            callback(list, child->name.data(), child->value.data(), child->isList ? child : nullptr, context) != 1)
            break;
    }
    return kFound;
}

std::int32_t UtilPropDump(HPROPLIST list, LPCWSTR fileName, std::int32_t)
{
    if (!list)
        return kPropertyNotFound;
    return GuardCall(
        [&]
        {
            CArchive file(ViewOf(fileName));
            DumpChildren(file, list->source->GetRoot(), 0);
            // Closed inside the guard, so that an error in closing becomes the result of the call.
            file.Close();
            return S_OK;
        });
}
