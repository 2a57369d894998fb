/*
 * Collects which glyphs of which fonts a document uses and embeds each font once, cut down to
 * those glyphs. Use finds or registers the font's face, marks a glyph and answers the part name,
 * which pages can refer to before the part exists. WriteAll creates the subsets and must follow
 * the last Use.
 */
#include "engine/output/xps/xps_fonts.h"

#include "components/open_xml/package_writer.h"
#include "platform/errors.h"

#include <hb-subset.h>
#include <pango/pangocairo.h>

namespace
{
constexpr std::string_view kFontType = "application/vnd.ms-opentype";

// Answers the bytes of a font file that keeps the marked glyphs. The caller keeps its reference to
// the face.
CByteArray Subset(hb_face_t* face, const std::vector<bool>& glyphs)
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        throw CException(u"A font of the XPS document cannot be embedded: out of memory.");
    hb_set_t* set = hb_subset_input_glyph_set(input);
    for (unsigned glyph = 0; glyph < glyphs.size(); ++glyph)
    {
        if (glyphs[glyph])
            hb_set_add(set, glyph);
    }
    // The pages name glyphs by their indices in the whole font.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    if (!subset)
        throw CException(u"A font of the XPS document cannot be embedded.");
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // The data belongs to the blob, so it is copied before the blob is released.
    CByteArray bytes(reinterpret_cast<const std::uint8_t*>(data), reinterpret_cast<const std::uint8_t*>(data) + length);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return bytes;
}
} // namespace

CXpsFonts::~CXpsFonts()
{
    // Gives back the references that Find took, one for each face and one for each Pango font.
    for (auto& [key, font] : m_mapFonts)
        hb_face_destroy(font.face);
    for (auto& [font, known] : m_mapKnown)
        g_object_unref(font);
}

CXpsFonts::CFont& CXpsFonts::Find(PangoFont* font)
{
    auto [known, isNewFont] = m_mapKnown.try_emplace(font, nullptr);
    if (!isNewFont)
        return *known->second;
    g_object_ref(font);
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    hb_blob_t* blob = hb_face_reference_blob(face);
    const void* data = hb_blob_get_data(blob, nullptr);
    hb_blob_destroy(blob);
    // The data's address serves only as part of the key and is not read through.
    auto [found, isNew] = m_mapFonts.try_emplace({data, hb_face_get_index(face)}, CFont{nullptr, {}, {}});
    if (isNew)
    {
        found->second.face = hb_face_reference(face);
        found->second.glyphs.resize(hb_face_get_glyph_count(face));
        found->second.part = "/Resources/Fonts/" + std::to_string(m_mapFonts.size()) + ".ttf";
        // Map entries do not move when others are added, so pointers to them stay valid.
        m_fonts.push_back(&found->second);
    }
    known->second = &found->second;
    return found->second;
}

const std::string& CXpsFonts::Use(PangoFont* font, unsigned glyph)
{
    CFont& found = Find(font);
    // An index beyond the font's glyphs is not recorded, but the part name is still returned.
    if (glyph < found.glyphs.size())
        found.glyphs[glyph] = true;
    return found.part;
}

void CXpsFonts::WriteAll(CPackageWriter& package)
{
    for (const CFont* font : m_fonts)
        package.AddPart(font->part.substr(1), kFontType, Subset(font->face, font->glyphs));
}
