// The one reader of the engine's descriptions of the job, its pages and their objects.
#pragma once

#include "api/font_description.h"
#include "api/report_objects.h"
#include "api/utility_module.h"

#include <functional>
#include <optional>

/// A cheap view on one list or sub-list. It must not outlive its CPropertyList.
///
/// Keys are "/"-separated paths. A missing key, or a missing node, reads as the fallback.
class CPropertyNode
{
public:
    /// `child` exists for a sub-list only; a plain value has its text in `value`.
    using ChildCallback = std::function<void(CStringView name, CStringView value, const CPropertyNode& child)>;

    CPropertyNode() = default;
    CPropertyNode(HPROPLIST list, HPROPNODE node) : m_hList(list), m_hNode(node) {}

    /// The sub-list at the path below the parent.
    CPropertyNode(const CPropertyNode& parent, LPCWSTR path);

    bool Exists() const { return m_hNode != nullptr; }

    int GetInt(LPCWSTR key, int fallback = 0) const;
    bool GetBool(LPCWSTR key, bool fallback = false) const;
    COLORREF GetColor(LPCWSTR key, COLORREF fallback = kBlack) const;
    CRect GetRect(LPCWSTR key, const CRect& fallback = {}) const;
    CPoint GetPoint(LPCWSTR key, const CPoint& fallback = {}) const;
    CString GetString(LPCWSTR key, CStringView fallback = {}) const;

    /// False, with nothing changed, for an empty or missing text. For "default" only the flag is set.
    bool GetFont(LPCWSTR key, CFontDescription& font, bool& isDefault) const;

    /// The described font, or `defaultFont` for "default" and for no text.
    CFontDescription GetFont(LPCWSTR key, const CFontDescription& defaultFont) const;

    /// Walks the direct children in their order. An exception of the callback ends the walk and is passed on.
    void EnumChildren(const ChildCallback& callback) const;

    /// Walks the sub-lists of exactly that name.
    void EnumChildren(CStringView name, const std::function<void(const CPropertyNode& child)>& callback) const;

private:
    HPROPLIST m_hList = nullptr;
    HPROPNODE m_hNode = nullptr;
};

/// The open description behind an object that the engine has passed.
class CPropertyList
{
public:
    explicit CPropertyList(IUnknown* host);
    CPropertyList(const CPropertyList&) = delete;
    CPropertyList& operator=(const CPropertyList&) = delete;
    ~CPropertyList();

    const CPropertyNode& GetRoot() const { return m_root; }

    /// Has the whole list written into the file as text.
    int Dump(const CString& fileName) const;

private:
    HPROPLIST m_hList;
    CPropertyNode m_root;
};
