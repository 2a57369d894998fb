/*
 * Measures and plays one metafile against a back end that only checks what CMetafilePlayer hands
 * it. Drawing calls must come after BeginPage, and images and fill patterns must have consistent
 * sizes; a failed check aborts through Require. A CMetafileError counts as a refusal, while other
 * exceptions leave PlayMetafile.
 */
#include "components/metafile/metafile_player.h"
#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"

namespace
{
/// A back end that draws nothing, but holds the player to what it hands over.
class CCheckingBackend final : public IMetafileBackend
{
public:
    void BeginPage(double, double) override
    {
        // Nothing clears m_bOnPage, not even EndPage, so a second BeginPage on the same back end
        // aborts.
        Require(!m_bOnPage, "a page begins once");
        m_bOnPage = true;
    }
    void SetClip(std::span<const CMetaPath>) override { RequirePage(); }
    void Fill(const CMetaPath&, const CFillStyle& style) override
    {
        RequirePage();
        if (style.pattern)
            RequireWhole(*style.pattern);
    }
    void Stroke(const CMetaPath&, const CStrokeStyle&) override { RequirePage(); }
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override
    {
        // Made-up metrics in proportion to the font: size 10 and four units give 20, 8 and 2.
        return {font.size * 0.5 * static_cast<double>(text.size()), font.size * 0.8, font.size * 0.2};
    }
    void DrawText(const CTextRun&) override { RequirePage(); }
    void DrawImage(const CMetaImage& image, const CAffine&) override
    {
        RequirePage();
        RequireWhole(image);
    }
    void EndPage() override {}

private:
    void RequirePage() const { Require(m_bOnPage, "drawing happens on a page"); }
    static void RequireWhole(const CMetaImage& image)
    {
        // The signs are tested first, since a negative size would turn into a huge one in the
        // casts.
        Require(image.width > 0 && image.height > 0 &&
                    image.pixels.size() == static_cast<std::size_t>(image.width) * std::size_t(image.height),
                "an image has a pixel for each place of its grid");
    }

    bool m_bOnPage = false;
};
} // namespace

void PlayMetafile(CByteView input)
{
    try
    {
        GetMetafileSize(input);
        CCheckingBackend backend;
        CMetafilePlayer(backend).Play(input);
    }
    catch (const CMetafileError&)
    {
        // Damaged records are refused with a message.
    }
}
