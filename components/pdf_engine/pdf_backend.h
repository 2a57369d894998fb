// The player's back end for PDF pages: Cairo's PDF surface, with Pango for text, so that every text stays text
// (searchable, in subsets of the fonts that draw it) and characters that the named font lacks come from one that
// has them.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;
struct CCachedGlyph;

struct CPdfPageSettings
{
    bool createLinks = true; ///< web addresses in texts become links
    int jpegQuality = 75;    ///< opaque pictures below 100 are stored as JPEG
};

class CPdfBackend final : public IMetafileBackend
{
public:
    /// Draws on the surface, which stays the caller's, a page per BeginPage.
    CPdfBackend(cairo_surface_t* surface, const CPdfPageSettings& settings);
    ~CPdfBackend() override;

    void BeginPage(double width, double height) override;
    void SetClip(std::span<const CMetaPath> clip) override;
    void Fill(const CMetaPath& path, const CFillStyle& style) override;
    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override;
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override;
    void DrawText(const CTextRun& run) override;
    void DrawImage(const CMetaImage& image, const CAffine& placement) override;
    void AddLink(const std::array<double, 4>& area, CStringView address) override;
    void EndPage() override;

    /// Whether a page has begun and not yet ended.
    bool IsInPage() const;

private:
    void AddLinks(const CTextRun& run, std::span<const double> advances);
    void ShowGlyphs(std::span<const CCachedGlyph> glyphs, CStringView text);

    struct CState;
    std::unique_ptr<CState> m_pState;
};

/// Where a web address starts in a text, and how long it is.
struct CWebAddress
{
    std::size_t start = 0, length = 0;
};

/// The addresses that begin with a scheme ("https://", "mailto:") or "www.", without trailing punctuation.
std::vector<CWebAddress> FindWebAddresses(CStringView text);
