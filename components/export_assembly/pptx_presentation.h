// A PPTX presentation: a slide for each report page, with shapes, text boxes, pictures and tables of its own.
// Each slide is written as its objects come and is complete once the next one begins; only the table and the text
// box in progress are held.
#pragma once

#include "components/export_assembly/drawing_markup.h"
#include "components/export_assembly/media_parts.h"
#include "components/export_assembly/open_content.h"

#include <map>
#include <memory>

class CPptxPresentation final : public COpenContent
{
public:
    /// Throws CException when the file cannot be begun.
    explicit CPptxPresentation(CStringView path);
    ~CPptxPresentation() override;

    /// `transition` is a number of the options dialog's list; 0 is none.
    void AddSlide(std::int64_t widthScm, std::int64_t heightScm, int transition);

    void AddRect(const RectRecord& rect);
    void AddOval(const OvalRecord& oval);
    void AddLine(const LineRecord& line);
    void AddImage(const PictureRecord& picture);

    /// Completes the file. Throws CException when it cannot be written.
    void Save();

private:
    void WriteFixedParts();
    /// Lengths of the records, in 1/1000 mm, as they go on the slide.
    Emu ToEmu(double scm) const;
    CPlacement Place(double left, double top, double right, double bottom) const;
    COutline Outline(double widthScm, std::int32_t lineType, COLORREF color) const;
    int FontSize(const CRunFormat& format) const;
    void CloseSlide();
    CXmlWriter& Slide();
    void BeginContent() override { Slide(); }
    std::uint32_t NextShapeId() { return ++m_nShapeId; }
    std::string RelateLink(std::u16string_view address);

    void WriteNames(std::string_view element, std::string_view shapeKind, std::string_view name,
                    bool isTextBox = false);
    /// Where a text sits in its box or cell.
    static std::string_view AnchorName(VerticalAlignment alignment);
    void WriteTextBody(std::string_view element, const std::vector<CParagraph>& paragraphs, bool wraps,
                       VerticalAlignment alignment, std::string_view vertical = {});
    void WriteParagraph(const CParagraph& paragraph);
    void WriteRunProperties(std::string_view element, const CRunFormat& format, std::u16string_view link = {});
    void WriteTextBox(const CTextArea& area) override;
    void WriteTable(const CTableLayout& table) override;
    void WriteCell(const CTableLayout& table, const CPlacedCell* place, bool mergedLeft, bool mergedAbove);

    CPackageWriter m_package;
    CMediaParts m_media;
    std::unique_ptr<CXmlPart> m_pSlide;
    std::string m_sSlidePart;
    std::vector<std::string> m_slideRelationships;
    int m_nTransition = 0;
    std::int64_t m_nWidth = 0, m_nHeight = 0; ///< of the first slide, in EMU
    double m_dScale = 1;                      ///< of the slide in progress
    std::uint32_t m_nShapeId = 0;
};
