// The player's back end for SVG: one document per page, of the page's physical size in millimetres, with texts as
// real text and pictures embedded as PNG.
//
// The document goes to the sink in pieces as it is drawn; Finish writes the rest and answers whether it was all
// well-formed so far. Texts are escaped, and characters that XML cannot hold are left out, so that the document is
// always well-formed.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <functional>
#include <memory>

class CSvgBackend final : public IMetafileBackend
{
public:
    /// Throws what the sink throws.
    using Sink = std::function<void(std::string_view bytes)>;
    /// Without a measurer, texts are measured by a rule of thumb.
    using Measurer = std::function<CTextMetrics(const CFontSpec& font, CStringView text)>;

    explicit CSvgBackend(Sink sink, Measurer measurer = {});
    ~CSvgBackend() override;

    void BeginPage(double width, double height) override;
    void SetClip(std::span<const CMetaPath> clip) override;
    void Fill(const CMetaPath& path, const CFillStyle& style) override;
    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override;
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override;
    void DrawText(const CTextRun& run) override;
    void DrawImage(const CMetaImage& image, const CAffine& placement) override;
    void AddLink(const std::array<double, 4>& area, CStringView address) override;
    /// Closes the document and hands the last bytes to the sink.
    void EndPage() override;

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
