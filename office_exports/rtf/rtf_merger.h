#pragma once

#include "components/rtf/rtf_code_pages.h"
#include "office_exports/rtf/rtf_numbering.h"
#include "office_exports/rtf/rtf_tokens.h"

/// Makes the whole RTF document of an RTF text fit to stand inside the export's: its head is cut off, and its fonts
/// and colours get the export's numbers. Whatever the source, the braces of the result balance.
class CRTFMerger
{
public:
    /// The frame prefix is repeated at each paragraph that resets its format, so that all stay in one frame. Bytes of
    /// the text in another code page than the document's are written as Unicode escapes.
    CRTFMerger(CRTFNumbering& numbering, CStringView framePrefix, int codePage);

    CString Merge(CStringView source);

private:
    using CNumberMap = std::unordered_map<int, int>;

    void MapColors(CRTFTokens table);
    void MapFonts(CRTFTokens table);
    CString WriteBody(CRTFTokens body, int fallbackLength) const;
    std::optional<int> Renumber(const CRTFToken& token) const;
    std::size_t WriteBytes(CRTFSpeller& out, CRTFTokens body, int font) const;

    CRTFNumbering& m_numbering;
    CStringView m_sFramePrefix;
    int m_nCodePage;
    CRtfCodePages m_sourceCodePages;
    CNumberMap m_mapColors, m_mapFonts;
};
