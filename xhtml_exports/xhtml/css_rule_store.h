// The CSS rules of one XHTML file: every distinct declaration block is one rule, and the selectors that share it are
// joined by commas. Rules come out in the order in which their block was first registered, so that equal input gives
// equal output.
#pragma once

#include "platform/types.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

class CCssRuleStore
{
public:
    /// Adds the selector to the rule of this block; an empty selector or block is ignored.
    void AddRule(CStringView selector, CStringView block);

    /// As AddRule, except that a class selector is not added to a block that another class carries already: the
    /// answer is then that class's selector, which the caller's markup uses instead.
    std::optional<CString> AddClass(CStringView selector, CStringView block);

    /// Takes "page-break-after:always;" out of the block of this one selector, leaving the other selectors of its
    /// rule as they are.
    void RemovePageBreak(CStringView selector);

    bool IsEmpty() const { return m_nCount == 0; }
    std::size_t GetCount() const { return m_nCount; }
    void Clear();

    /// Selectors followed by their block, one rule after the other, without separators.
    CString Write() const;

private:
    struct CRule
    {
        CString block;
        CString selectors;
        std::unordered_set<CString> members;
    };

    CRule* Find(CStringView block);
    void Append(CStringView selector, CStringView block);

    std::vector<CRule> m_rules; ///< a removed rule leaves an empty block behind, which is not written
    std::unordered_map<CString, std::size_t> m_mapIndex;
    std::size_t m_nCount = 0;
};
