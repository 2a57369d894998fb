#include "components/pdf_engine/pdf_fonts.h"

#include "platform/encoding.h"
#include "platform/files.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

namespace
{
constexpr int kBold = 700;

std::string PatternText(FcPattern* pattern, const char* name)
{
    FcChar8* value = nullptr;
    return pattern && FcPatternGetString(pattern, name, 0, &value) == FcResultMatch
               ? std::string(reinterpret_cast<const char*>(value))
               : std::string();
}

int PatternInteger(FcPattern* pattern, const char* name)
{
    int value = 0;
    return pattern && FcPatternGetInteger(pattern, name, 0, &value) == FcResultMatch ? value : 0;
}

/// The font files' bytes of a copy stay with the FreeType face that reads them, as long as Cairo keeps its face.
struct CFontCopyData
{
    CByteArray bytes;
    FT_Face face = nullptr;
};

void ReleaseCopyData(void* data)
{
    auto* copy = static_cast<CFontCopyData*>(data);
    FT_Done_Face(copy->face);
    delete copy; // NOLINT(cppcoreguidelines-owning-memory): Cairo hands back what it was given
}

/// One library for every copy of the process, since Cairo may release a copy's face after the document is done.
FT_Library GetFreeTypeLibrary()
{
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

std::uint32_t ReadBig(const CByteArray& data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

/// Gives a TrueType font file the PostScript name `name` in place of its own, in every record of its name table
/// that holds it and is not shorter: the record is shortened and overwritten where it stands. False for a file
/// that is no TrueType font (Cairo names a font of CFF outlines by its CFF data) or has no such record.
bool RenameTrueTypeFont(CByteArray& data, std::string_view name)
{
    constexpr std::uint32_t kTrueType = 0x00010000, kAppleTrueType = 0x74727565, kNameTag = 0x6E616D65;
    constexpr int kPostScriptName = 6;
    if (data.size() < 12 || (ReadBig(data, 0, 4) != kTrueType && ReadBig(data, 0, 4) != kAppleTrueType))
        return false;
    const std::uint32_t tables = ReadBig(data, 4, 2);
    for (std::uint32_t i = 0; i < tables && 12 + 16 * (i + 1) <= data.size(); ++i)
    {
        const std::size_t record = 12 + 16 * std::size_t{i};
        if (ReadBig(data, record, 4) != kNameTag)
            continue;
        const std::size_t table = ReadBig(data, record + 8, 4), length = ReadBig(data, record + 12, 4);
        if (length < 6 || table > data.size() || length > data.size() - table)
            return false;
        const std::size_t count = ReadBig(data, table + 2, 2), strings = table + ReadBig(data, table + 4, 2);
        bool renamed = false;
        for (std::size_t entry = table + 6; entry + 12 <= table + length && count > (entry - table - 6) / 12;
             entry += 12)
        {
            if (ReadBig(data, entry + 6, 2) != kPostScriptName)
                continue;
            const std::uint32_t platform = ReadBig(data, entry, 2);
            const std::size_t width = platform == 0 || platform == 3 ? 2 : 1, size = ReadBig(data, entry + 8, 2);
            const std::size_t at = strings + ReadBig(data, entry + 10, 2);
            if (name.size() * width > size || at > data.size() || size > data.size() - at)
                continue;
            for (std::size_t c = 0; c < name.size(); ++c)
            {
                if (width == 2)
                    data[at + 2 * c] = 0;
                data[at + width * c + width - 1] = static_cast<std::uint8_t>(name[c]);
            }
            const std::size_t shortened = name.size() * width;
            data[entry + 8] = static_cast<std::uint8_t>(shortened >> 8);
            data[entry + 9] = static_cast<std::uint8_t>(shortened);
            renamed = true;
        }
        return renamed;
    }
    return false;
}

/// The font of `original`'s file, at its size, under another PostScript name; none where that cannot be.
cairo_scaled_font_t* CopyUnderName(PangoFont* original, std::string_view name)
{
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(original));
    const std::string file = PatternText(pattern, FC_FILE);
    if (file.empty() || PatternInteger(pattern, FC_INDEX) != 0 || !GetFreeTypeLibrary())
        return nullptr;
    auto data = std::make_unique<CFontCopyData>();
    try
    {
        data->bytes = ReadWholeFile(FromUtf8(file));
    }
    catch (const CException&)
    {
        return nullptr;
    }
    if (!RenameTrueTypeFont(data->bytes, name) ||
        FT_New_Memory_Face(GetFreeTypeLibrary(), data->bytes.data(), static_cast<FT_Long>(data->bytes.size()), 0,
                           &data->face) != 0)
        return nullptr;

    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(data->face, 0);
    static const cairo_user_data_key_t kCopyData{};
    CFontCopyData* kept = data.release(); // the face's from here on
    if (cairo_font_face_set_user_data(face, &kCopyData, kept, ReleaseCopyData) != CAIRO_STATUS_SUCCESS)
    {
        cairo_font_face_destroy(face);
        ReleaseCopyData(kept);
        return nullptr;
    }

    cairo_scaled_font_t* model = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(original));
    cairo_matrix_t fontMatrix, transformation;
    cairo_scaled_font_get_font_matrix(model, &fontMatrix);
    cairo_scaled_font_get_ctm(model, &transformation);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_get_font_options(model, options);
    cairo_scaled_font_t* copy = cairo_scaled_font_create(face, &fontMatrix, &transformation, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(copy) != CAIRO_STATUS_SUCCESS)
    {
        cairo_scaled_font_destroy(copy);
        return nullptr;
    }
    return copy;
}
} // namespace

CPdfFontUses::~CPdfFontUses()
{
    for (const auto& [key, copy] : m_mapLeftOut)
        cairo_scaled_font_destroy(copy.font);
}

void CPdfFontUses::Record(PangoFont* font, const CFontSpec& spec)
{
    if (!font || !PANGO_IS_FC_FONT(font) || (font == m_pLastFont && spec == m_lastSpec))
        return;
    m_pLastFont = font;
    m_lastSpec = spec;
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    const std::string name = PatternText(pattern, FC_POSTSCRIPT_NAME);
    if (name.empty())
        return;
    const bool leaveOut = m_fonts.LeavesOut(spec.family, m_bPDFA);
    const CPdfFontUse use{
        spec.family, PatternText(pattern, FC_FILE), spec.weight >= kBold, spec.italic, leaveOut, m_fonts.EmbedsWhole(),
        name};
    if (leaveOut && m_fonts.mode != PdfFontMode::Outlines)
        if (const CLeftOutFont& copy = GetLeftOutFont(font, spec); copy.font)
        {
            m_mapUses.try_emplace(copy.name, use);
            return;
        }
    // Without a copy of its own, a face shares the font with the other faces that draw from it: a font that one
    // text asks to leave out and another to embed is embedded.
    const auto [found, isNew] = m_mapUses.try_emplace(name, use);
    if (!isNew)
        found->second.leaveOut = found->second.leaveOut && leaveOut;
}

const CPdfFontUses::CLeftOutFont& CPdfFontUses::GetLeftOutFont(PangoFont* font, const CFontSpec& spec)
{
    const auto [found, isNew] =
        m_mapLeftOut.try_emplace(CLeftOutKey{font, spec.family, spec.weight >= kBold, spec.italic});
    if (isNew)
    {
        // A name that no font of a report's own is likely to carry, no longer than any font's own.
        found->second.name = "RvF" + std::to_string(m_mapLeftOut.size());
        found->second.font = CopyUnderName(font, found->second.name);
    }
    return found->second;
}

cairo_scaled_font_t* CPdfFontUses::GetDrawingFont(PangoFont* font, const CFontSpec& spec) const
{
    const auto found = m_mapLeftOut.find(CLeftOutKey{font, spec.family, spec.weight >= kBold, spec.italic});
    return found != m_mapLeftOut.end() && found->second.font ? found->second.font
                                                             : pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
}

const CPdfFontUse* CPdfFontUses::Find(const std::string& postScriptName) const
{
    const auto found = m_mapUses.find(postScriptName);
    return found == m_mapUses.end() ? nullptr : &found->second;
}
