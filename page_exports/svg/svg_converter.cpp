/*
 * Plays a metafile through the SVG back end into a file and turns an exception on the way into
 * false and a message. Open only checks the bytes and keeps a view of them; the work happens in
 * Convert. The text layout is shared by all conversions.
 */
#include "page_exports/svg/svg_converter.h"

#include "components/metafile/cairo/text_layout.h"
#include "components/metafile/svg_backend.h"

namespace
{
/// One layout for all pages and exports: texts are measured by the fonts that will show them.
class CLayoutFonts final : public ISvgFonts
{
public:
    CTextMetrics Measure(const CFontSpec& font, CStringView text) override { return m_layout.Measure(font, text); }
    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) override
    {
        return m_layout.DescribeGlyphs(font, indices);
    }
    CMetaPath GetGlyphOutlines(const CTextRun& run) override { return m_layout.GetGlyphOutlines(run); }

private:
    CTextLayout m_layout;
};

CLayoutFonts& GetFonts()
{
    // Created at the first call and kept until the program ends.
    static CLayoutFonts fonts;
    return fonts;
}
} // namespace

bool CSvgConverter::Open(CByteView emf)
{
    try
    {
        // Called for its exception alone; the size is not used. The view is set afterwards, so
        // rejected bytes are not kept.
        GetMetafileSize(emf);
        m_emf = emf;
        return true;
    }
    catch (const std::exception& failure)
    {
        m_sLastError = GetErrorMessage(failure);
        return false;
    }
}

bool CSvgConverter::Convert(CFile& output)
{
    try
    {
        // The back end writes through this reference as it goes, so a failure midway can leave
        // part of a document in the file, which the caller has to discard.
        const std::unique_ptr<IMetafileBackend> backend =
            CreateSvgBackend([&output](std::string_view bytes) { output.Write(AsBytes(bytes)); }, &GetFonts());
        CMetafilePlayer player(*backend);
        player.SetCommentResolver(m_handler);
        player.Play(m_emf);
        backend->EndPage();
        return true;
    }
    catch (const std::exception& failure)
    {
        m_sLastError = GetErrorMessage(failure);
        return false;
    }
}
