// Which fonts a document carries: Cairo embeds the glyphs in use of every font it draws with; the last pass leaves
// out the fonts that the options keep out of the document, or puts in their whole files, as recorded here.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "components/pdf_engine/pdf_settings.h"

#include <map>
#include <string>

typedef struct _PangoFont PangoFont;

/// A font that the document's texts were drawn in, and what becomes of it.
struct CPdfFontUse
{
    CString face;     ///< the name that the report asked for, under which a viewer finds its own font
    std::string file; ///< the font's file
    bool bold = false, italic = false;
    bool leaveOut = false, whole = false;
};

/// By the PostScript name under which Cairo writes each font.
class CPdfFontUses
{
public:
    CPdfFontUses(const CPdfFonts& fonts, bool pdfA) : m_fonts(fonts), m_bPDFA(pdfA) {}

    /// The text's font, asked for as `spec`, drew with `font`. A font that one text asks to leave out and another
    /// to embed is embedded.
    void Record(PangoFont* font, const CFontSpec& spec);

    /// What becomes of the font that Cairo writes under this name; none for a font that no text recorded.
    const CPdfFontUse* Find(const std::string& postScriptName) const;

private:
    const CPdfFonts& m_fonts;
    bool m_bPDFA;
    std::map<std::string, CPdfFontUse> m_mapUses;
    PangoFont* m_pLastFont = nullptr;
    CFontSpec m_lastSpec;
};
