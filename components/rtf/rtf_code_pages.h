// The code pages of RTF: of the document ("\ansicpgN", "\ansi", "\mac", "\pc", "\pca"), of a font ("\fcharsetN",
// "\cpgN"), and the text that "\'hh" bytes make in them.
#pragma once

#include "platform/types.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

/// The code page of a font's character set; 0 for a set that names none (1, the default), so that the document's
/// holds.
int CodePageOfRtfCharset(int charset);

/// Text of bytes in a code page. A code page that the system cannot read loses its characters visibly, one U+FFFD a
/// byte, rather than showing others; a lead byte whose trail byte never came is left out.
CString DecodeRtfBytes(std::string_view bytes, int codePage);

/// The code pages in force while a text is read: the document's, and each font's where its table names one.
class CRtfCodePages
{
public:
    explicit CRtfCodePages(int documentCodePage = 1252) : m_nDocument(documentCodePage) {}

    /// "\ansicpgN", the character-set words and the default font "\deffN"; answers whether the word was one of them.
    template <class View>
    bool ApplyDocumentWord(View name, std::optional<int> number);

    /// "\fcharsetN" and "\cpgN" of the font table's entry for `font`; answers whether the word was one of them.
    template <class View>
    bool ApplyFontWord(int font, View name, std::optional<int> number);

    /// The font of text that names none, by "\deffN" (0 where the text does not say).
    int GetDefaultFont() const { return m_nDefaultFont; }

    /// Of a font (the default font's for a negative number), or the document's where the font's entry names none.
    int GetCodePage(int font) const;

private:
    int m_nDocument;
    int m_nDefaultFont = 0;
    std::map<int, int> m_fonts;
    std::set<int> m_ownCodePages; ///< fonts whose entry names a code page, not only a character set
};

/// Bytes of "\'hh" and of text, gathered until something else comes, so that the bytes of one character stay
/// together whatever the code page.
class CRtfBytes
{
public:
    void Add(unsigned char byte) { m_sBytes += static_cast<char>(byte); }
    bool IsEmpty() const { return m_sBytes.empty(); }

    /// The text of the bytes gathered, which are then gone.
    CString Take(int codePage);

private:
    std::string m_sBytes;
};
