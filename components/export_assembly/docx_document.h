// A DOCX document: every report page a section of its own, shapes and text boxes anchored to the page, tables as
// real tables floating at their place. The document part is written as the pages come; only the table and the text
// box in progress are held.
#pragma once

#include "components/export_assembly/drawing_markup.h"
#include "components/export_assembly/media_parts.h"
#include "components/export_assembly/open_content.h"

#include <map>
#include <memory>

class CDocxDocument final : public COpenContent
{
public:
    /// Throws CException when the file cannot be begun.
    explicit CDocxDocument(CStringView path);
    ~CDocxDocument() override;

    void SetPageProperties(bool isLandscape, std::int64_t heightTwips, std::int64_t widthTwips);
    void EndPage();

    void AddLine(const LineRecord& line);
    void AddRect(const RectRecord& rect);
    void AddOval(const OvalRecord& oval);
    void AddImage(const PictureRecord& picture);

    /// Lines of a paragraph that has a spacing of its own per line; the next WriteLineProperties writes them.
    void AddLineProperty(CStringView text, double spacing);
    void WriteLineProperties(const TextItem& item);

    void AddRtfText(CStringView path, const RectRecord& rect);
    void AddRtfTextToCell(CStringView path);

    /// Completes the file. Throws CException when it cannot be written.
    void Save();

private:
    static constexpr std::string_view kDocumentPart = "word/document.xml";

    struct CPageSize
    {
        std::int64_t width = 11906, height = 16838; ///< A4 in twips
        bool isLandscape = false;
    };

    void WritePackageParts();
    void BeginContent() override;
    void OpenAnchorParagraph();
    void CloseAnchorParagraph();
    void WriteSectionProperties(const CPageSize& size);
    std::string RelateLink(std::u16string_view address);

    void WriteAnchor(Emu x, Emu y, Emu width, Emu height, bool isBehind, const std::function<void()>& graphic,
                     bool isShape = false);
    void WriteShape(const CPlacement& placement, std::string_view preset, const CFill& fill, const COutline& outline,
                    const std::vector<CParagraph>* text = nullptr);
    void WriteTextBox(const CTextArea& area) override;
    void WriteTextPicture(const CInlinePicture& picture);
    void WriteInlineDrawing(const std::string& relationshipId, Emu width, Emu height);
    void WritePicture(const std::string& relationshipId, Emu width, Emu height, const COutline& outline);
    void WriteInlinePicture(const CCellPicture& picture, Emu widthLimit);
    void WriteTable(const CTableLayout& table) override;
    void WriteCell(const CTableLayout& table, const CPlacedCell& place, const std::vector<double>& widths);

    CPackageWriter m_package;
    CMediaParts m_media;
    std::unique_ptr<CXmlPart> m_pDocument;
    CPageSize m_pageSize;
    bool m_bPageEnded = false, m_bAnchorParagraphOpen = false, m_bSectionHasParagraph = false;
    std::uint32_t m_nShapeId = 0;
    std::vector<CRun> m_lines;
};
