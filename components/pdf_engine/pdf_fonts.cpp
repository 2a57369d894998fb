#include "components/pdf_engine/pdf_fonts.h"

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
} // namespace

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
    const auto [found, isNew] = m_mapUses.try_emplace(name);
    CPdfFontUse& use = found->second;
    if (isNew)
    {
        use = {spec.family, PatternText(pattern, FC_FILE), spec.weight >= kBold, spec.italic,
               leaveOut,    m_fonts.EmbedsWhole()};
    }
    else
        use.leaveOut = use.leaveOut && leaveOut;
}

const CPdfFontUse* CPdfFontUses::Find(const std::string& postScriptName) const
{
    const auto found = m_mapUses.find(postScriptName);
    return found == m_mapUses.end() ? nullptr : &found->second;
}
