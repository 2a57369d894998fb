// The fonts of an XPS document: the glyphs that its pages use, embedded as one subset per font.
#pragma once

#include <map>
#include <string>
#include <vector>

typedef struct _PangoFont PangoFont;
typedef struct hb_face_t hb_face_t;
class CPackageWriter;

class CXpsFonts
{
public:
    CXpsFonts() = default;
    CXpsFonts(const CXpsFonts&) = delete;
    CXpsFonts& operator=(const CXpsFonts&) = delete;
    ~CXpsFonts();

    /// The part name, with its leading slash, under which the font will be embedded.
    const std::string& Use(PangoFont* font, unsigned glyph);

    /// Writes every font part: its glyphs keep their indices, the others are left out.
    void WriteAll(CPackageWriter& package);

private:
    struct CFont
    {
        hb_face_t* face;
        std::vector<bool> glyphs; ///< by index: used
        std::string part;
    };

    CFont& Find(PangoFont* font);

    /// By the font file's data and the face's index in it: every size of a font is one face.
    std::map<std::pair<const void*, unsigned>, CFont> m_mapFonts;
    /// The fonts met so far, each held so that no other font can take its address.
    std::map<PangoFont*, CFont*> m_mapKnown;
    /// In the order of their part names, which is the order they are written in, whatever their addresses.
    std::vector<CFont*> m_fonts;
};
