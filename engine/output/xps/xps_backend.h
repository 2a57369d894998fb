// The player's back end for XPS pages: paths and fills as geometry, texts as glyph runs of embedded fonts, pictures
// as PNG parts.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

class CPackageWriter;

class CXpsBackend final : public IMetafileBackend
{
public:
    /// Pages become parts of the package, which must outlive this back end.
    explicit CXpsBackend(CPackageWriter& package);
    ~CXpsBackend() override;

    void BeginPage(double width, double height) override;
    void SetClip(std::span<const CMetaPath> clip) override;
    void Fill(const CMetaPath& path, const CFillStyle& style) override;
    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override;
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override;
    void DrawText(const CTextRun& run) override;
    void DrawImage(const CMetaImage& image, const CAffine& placement) override;
    void AddLink(const std::array<double, 4>& area, CStringView address) override;
    void EndPage() override;

    bool IsInPage() const;

    /// Writes the fonts and the document's structure. Throws CException when the package cannot be completed.
    void Finish();

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
