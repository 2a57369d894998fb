/*
 * Gathers the fonts and colours that the body asks for into the header's two tables; since entries
 * are added while the body is written, a table written before the last request lacks the later
 * ones.
 */
#include "office_exports/rtf/rtf_numbering.h"

#include "office_exports/rtf/rtf_text.h"
#include "platform/format.h"

int CRTFFontTable::GetFontIndex(CStringView face, int charSet)
{
    CString name = EncodeName(face);
    // An unescaped semicolon would end the entry early.
    ReplaceAll(name, u";", u"\\'3b");
    return GetEntryIndex(Format(u"\\fnil\\fcharset%d\\fprq0\n%s", charSet, name));
}

int CRTFFontTable::GetEntryIndex(const CString& entry)
{
    const auto [known, isNew] = m_mapNumbers.try_emplace(entry, static_cast<int>(m_mapNumbers.size()));
    if (isNew)
        AppendFormat(m_sEntries, u"{\\f%d%s;}", known->second, entry);
    return known->second;
}

CString CRTFFontTable::Write() const
{
    return Concat({u"{\\fonttbl", m_sEntries, u"}"});
}

int CRTFColorTable::GetColorIndex(COLORREF color)
{
    // The size is read before the insertion: the first colour gets 1, behind the empty entry that
    // Write opens with.
    const auto [known, isNew] = m_mapNumbers.try_emplace(color, static_cast<int>(m_mapNumbers.size()) + 1);
    if (isNew)
        AppendFormat(m_sEntries, u"\\red%d\\green%d\\blue%d;", GetRValue(color), GetGValue(color), GetBValue(color));
    return known->second;
}

CString CRTFColorTable::Write() const
{
    return Concat({u"{\\colortbl;", m_sEntries, u"}"});
}
