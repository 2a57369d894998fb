/*
 * Groups selectors by identical declaration block and writes the groups as CSS. m_mapIndex leads
 * from a block to its position in m_rules, and adding and removing keep the two in step. Positions
 * must not shift, so a dropped rule is emptied in place rather than erased. m_nCount counts the
 * rules that still have a block.
 */
#include "xhtml_exports/xhtml/css_rule_store.h"

#include "platform/text.h"

namespace
{
constexpr CStringView kPageBreak = u"page-break-after:always;";

CString WithoutPageBreak(CStringView block)
{
    CString result(block);
    ReplaceAll(result, kPageBreak, u"");
    return result;
}
} // namespace

CCssRuleStore::CRule* CCssRuleStore::Find(CStringView block)
{
    const auto found = m_mapIndex.find(CString(block));
    return found == m_mapIndex.end() ? nullptr : &m_rules[found->second];
}

void CCssRuleStore::Append(CStringView selector, CStringView block)
{
    // The size before push_back is the new rule's position, so the index entry has to be made
    // first.
    m_mapIndex.emplace(CString(block), m_rules.size());
    m_rules.push_back({CString(block), CString(selector), {CString(selector)}});
    ++m_nCount;
}

void CCssRuleStore::AddRule(CStringView selector, CStringView block)
{
    if (selector.empty() || block.empty())
        return;
    CRule* rule = Find(block);
    if (!rule)
        return Append(selector, block);
    if (rule->members.insert(CString(selector)).second)
        rule->selectors.append(u",").append(selector);
}

std::optional<CString> CCssRuleStore::AddClass(CStringView selector, CStringView block)
{
    if (selector.empty() || block.empty())
        return std::nullopt;
    const CRule* rule = Find(block);
    // If ".a" carries the block already, adding ".b" returns ".a" and leaves the rule alone;
    // adding ".a" again, or a selector such as "td", goes on to AddRule.
    if (rule && selector.front() == u'.' && !rule->members.contains(CString(selector)))
    {
        // Only a class can stand in for a class in the markup.
        for (const CStringView member : Split(rule->selectors, u','))
            if (member.starts_with(u'.'))
                return CString(member);
    }
    AddRule(selector, block);
    return std::nullopt;
}

void CCssRuleStore::RemovePageBreak(CStringView selector)
{
    for (CRule& rule : m_rules)
    {
        if (rule.block.empty() || !rule.members.contains(CString(selector)))
            continue;
        const CString block = WithoutPageBreak(rule.block);
        if (rule.members.size() == 1)
        {
            // The rule goes, and comes back at the end with the break taken out.
            m_mapIndex.erase(rule.block);
            rule.block.clear();
            --m_nCount;
        }
        else
        {
            rule.members.erase(CString(selector));
            CString selectors;
            for (const CStringView part : Split(rule.selectors, u','))
                if (part != selector)
                    selectors.append(selectors.empty() ? u"" : u",").append(part);
            rule.selectors = std::move(selectors);
        }
        // AddRule may grow m_rules and so invalidate the loop's reference, which is why the method
        // returns right after it.
        AddRule(selector, block);
        return;
    }
}

void CCssRuleStore::Clear()
{
    m_rules.clear();
    m_mapIndex.clear();
    m_nCount = 0;
}

// The block follows its selectors directly, so callers have to pass it with its braces.
CString CCssRuleStore::Write() const
{
    CString text;
    for (const CRule& rule : m_rules)
        if (!rule.block.empty())
            text.append(rule.selectors).append(rule.block);
    return text;
}
