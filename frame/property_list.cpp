#include "frame/property_list.h"

#include "api/exporter.h"

namespace
{
constexpr std::int32_t kFindFromRoot = 0;
constexpr std::int32_t kFindBelowNode = 1;

struct CWalk
{
    const CPropertyNode::ChildCallback& callback;
    std::exception_ptr failure;
};

/// No exception may pass through the utility module: it is carried round it.
std::int32_t EnumCallback(HPROPLIST list, LPCWSTR name, LPCWSTR value, HPROPNODE child, void* context)
{
    CWalk& walk = *static_cast<CWalk*>(context);
    try
    {
        walk.callback(ViewOf(name), ViewOf(value), CPropertyNode(list, child));
        return 1;
    }
    catch (...)
    {
        walk.failure = std::current_exception();
        return 0;
    }
}
} // namespace

CPropertyNode::CPropertyNode(const CPropertyNode& parent, LPCWSTR path)
    : m_hList(parent.m_hList), m_hNode(UtilPropFind(m_hList, parent.m_hNode, path, kFindBelowNode))
{
}

int CPropertyNode::GetInt(LPCWSTR key, int fallback) const
{
    std::int32_t value = 0;
    UtilPropGetInt(m_hList, m_hNode, key, &value, fallback);
    return value;
}

bool CPropertyNode::GetBool(LPCWSTR key, bool fallback) const
{
    std::int32_t value = 0;
    UtilPropGetBool(m_hList, m_hNode, key, &value, fallback);
    return value != 0;
}

COLORREF CPropertyNode::GetColor(LPCWSTR key, COLORREF fallback) const
{
    COLORREF value = 0;
    UtilPropGetColor(m_hList, m_hNode, key, &value, fallback);
    return value;
}

CRect CPropertyNode::GetRect(LPCWSTR key, const CRect& fallback) const
{
    const RECT narrow{ClampToInt(fallback.left), ClampToInt(fallback.top), ClampToInt(fallback.right),
                      ClampToInt(fallback.bottom)};
    RECT value;
    UtilPropGetRect(m_hList, m_hNode, key, &value, &narrow);
    return {value.left, value.top, value.right, value.bottom};
}

CPoint CPropertyNode::GetPoint(LPCWSTR key, const CPoint& fallback) const
{
    const POINT narrow{ClampToInt(fallback.x), ClampToInt(fallback.y)};
    POINT value;
    UtilPropGetPoint(m_hList, m_hNode, key, &value, &narrow);
    return {value.x, value.y};
}

CString CPropertyNode::GetString(LPCWSTR key, CStringView fallback) const
{
    const std::int32_t length = UtilPropGetStringLength(m_hList, m_hNode, key, nullptr);
    if (length < 0)
        return CString(fallback);
    CString text(static_cast<std::size_t>(length), 0);
    UtilPropGetString(m_hList, m_hNode, key, text.data(), static_cast<std::uint32_t>(length) + 1, nullptr);
    // The text ends at its first NUL, which no output format could carry.
    text.resize(std::min(text.find(u'\0'), text.size()));
    return text;
}

bool CPropertyNode::GetFont(LPCWSTR key, CFontDescription& font, bool& isDefault) const
{
    const CString text = GetString(key);
    if (text.empty())
        return false;
    isDefault = text == kDefaultFontText;
    if (!isDefault)
        font = ParseFontDescription(text);
    return true;
}

CFontDescription CPropertyNode::GetFont(LPCWSTR key, const CFontDescription& defaultFont) const
{
    CFontDescription font = defaultFont;
    bool isDefault = false;
    GetFont(key, font, isDefault);
    return font;
}

void CPropertyNode::EnumChildren(const ChildCallback& callback) const
{
    CWalk walk{callback, nullptr};
    UtilPropEnum(m_hList, m_hNode, EnumCallback, &walk);
    if (walk.failure)
        std::rethrow_exception(walk.failure);
}

void CPropertyNode::EnumChildren(CStringView name, const std::function<void(const CPropertyNode&)>& callback) const
{
    EnumChildren(
        [&](CStringView childName, CStringView, const CPropertyNode& child)
        {
            if (child.Exists() && childName == name)
                callback(child);
        });
}

CPropertyList::CPropertyList(IUnknown* host) : m_hList(UtilPropOpenHost(host))
{
    UtilPropGetRoot(m_hList);
    HPROPNODE root = UtilPropFind(m_hList, nullptr, nullptr, kFindFromRoot);
    m_root = {m_hList, root ? root : UtilPropLookup(m_hList, nullptr, nullptr)};
}

CPropertyList::~CPropertyList()
{
    UtilPropClose(m_hList);
}

int CPropertyList::Dump(const CString& fileName) const
{
    return fileName.empty() ? ExportError::Cancelled : UtilPropDump(m_hList, fileName.c_str(), 0);
}
