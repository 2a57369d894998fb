// Which fonts a document carries: Cairo embeds the glyphs in use of every font it draws with; the last pass leaves
// out the fonts that the options keep out of the document, or puts in their whole files, as recorded here.
//
// Cairo writes one font for all texts drawn from one font file, whatever face they asked for: "Arial" and
// "Helvetica" may both be drawn by Liberation Sans. A face that is left out is named in the document as the report
// names it, so its texts draw with a copy of the font under a name of its own (Cairo names a TrueType font as its
// name table does), and the last pass gives that font the face's name.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "components/pdf_engine/pdf_settings.h"

#include <map>
#include <string>
#include <tuple>

typedef struct _PangoFont PangoFont;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

/// A font that the document's texts were drawn in, and what becomes of it.
struct CPdfFontUse
{
    CString face;     ///< the name that the report asked for, under which a viewer finds its own font
    std::string file; ///< the font's file
    bool bold = false, italic = false;
    bool leaveOut = false, whole = false;
    std::string postScriptName; ///< of the font file, for a copy under a name of its own
};

/// By the PostScript name under which Cairo writes each font.
class CPdfFontUses
{
public:
    CPdfFontUses(const CPdfFonts& fonts, bool pdfA) : m_fonts(fonts), m_bPDFA(pdfA) {}
    CPdfFontUses(const CPdfFontUses&) = delete;
    CPdfFontUses& operator=(const CPdfFontUses&) = delete;
    ~CPdfFontUses();

    /// The text's font, asked for as `spec`, drew with `font`. Faces that are embedded share the fonts they draw with.
    void Record(PangoFont* font, const CFontSpec& spec);

    /// The font that draws the glyphs of `font` for a text asked for as `spec`, once recorded: the font itself, or
    /// the copy that names the face when the face is left out.
    cairo_scaled_font_t* GetDrawingFont(PangoFont* font, const CFontSpec& spec) const;

    /// What becomes of the font that Cairo writes under this name; none for a font that no text recorded.
    const CPdfFontUse* Find(const std::string& postScriptName) const;

private:
    /// A face that is left out, in one style, drawn from one font.
    using CLeftOutKey = std::tuple<PangoFont*, CString, bool, bool>;
    struct CLeftOutFont
    {
        std::string name;
        cairo_scaled_font_t* font = nullptr; ///< one reference; none where no copy could be made
    };

    const CLeftOutFont& GetLeftOutFont(PangoFont* font, const CFontSpec& spec);

    const CPdfFonts& m_fonts;
    bool m_bPDFA;
    std::map<std::string, CPdfFontUse> m_mapUses;
    std::map<CLeftOutKey, CLeftOutFont> m_mapLeftOut;
    PangoFont* m_pLastFont = nullptr;
    CFontSpec m_lastSpec;
};
