// The player's back end for pixels: Cairo, with Pango for text, so that characters which the named font lacks are
// drawn from a font that has them.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

/// A page in pixels: 0xAARRGGBB with premultiplied alpha, rows from the top.
struct CRaster
{
    std::int32_t width = 0, height = 0;
    double resolution = 96; ///< pixels per inch
    std::vector<std::uint32_t> pixels;
};

/// The most pixels that a page may have: beyond, BeginPage fails instead of allocating.
constexpr std::int64_t kLargestRaster = 150'000'000;

class CCairoBackend final : public IMetafileBackend
{
public:
    /// A transparent page starts without a background; any other is white.
    explicit CCairoBackend(double resolution, bool transparent = false);
    ~CCairoBackend() override;

    /// Throws CException when the page would have more than kLargestRaster pixels.
    void BeginPage(double width, double height) override;
    void SetClip(std::span<const CMetaPath> clip) override;
    void Fill(const CMetaPath& path, const CFillStyle& style) override;
    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override;
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override;
    void DrawText(const CTextRun& run) override;
    void DrawImage(const CMetaImage& image, const CAffine& placement) override;
    void EndPage() override;

    /// The last page drawn.
    CRaster TakeRaster();

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
