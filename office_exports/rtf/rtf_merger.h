#pragma once

#include "office_exports/rtf/rtf_numbering.h"
#include "office_exports/rtf/rtf_tokens.h"

/// Makes the whole RTF document of an RTF text fit to stand inside the export's: its head is cut off, and its fonts
/// and colours get the export's numbers. Whatever the source, the braces of the result balance.
class CRTFMerger
{
public:
    /// The frame prefix is repeated at each paragraph that resets its format, so that all stay in one frame.
    CRTFMerger(CRTFNumbering& numbering, CStringView framePrefix) : m_numbering(numbering), m_sFramePrefix(framePrefix)
    {
    }

    CString Merge(CStringView source);

private:
    using CNumberMap = std::unordered_map<int, int>;

    void MapColors(CRTFTokens table);
    void MapFonts(CRTFTokens table);
    CString WriteBody(CRTFTokens body, int fallbackLength) const;
    std::optional<int> Renumber(const CRTFToken& token) const;

    CRTFNumbering& m_numbering;
    CStringView m_sFramePrefix;
    CNumberMap m_mapColors, m_mapFonts;
};
