/*
 * Writes a Word document page by page, with shapes, pictures and text boxes as drawings anchored
 * at fixed page positions. The constructor writes the styles and settings and opens the body,
 * which then stays open while the calls append to it in order. EndPage only notes that a page is
 * over: its section properties are written by BeginContent when the next page starts, or by Save
 * for the last page. Everything that adds content must therefore pass through BeginContent first.
 * Save comes last, because it closes the document part and the package.
 */
#include "components/export_assembly/docx_document.h"

#include "components/export_assembly/docx_text.h"
#include "components/export_assembly/rtf_reader.h"
#include "platform/encoding.h"
#include "platform/files.h"

#include <cmath>

namespace
{
constexpr std::string_view kWordprocessingML = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kWordprocessingDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr std::string_view kWordprocessingShape = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
constexpr std::string_view kApplication = "wordprocessingml";

// A line gets at least a quarter point, 3175 EMU, so a width of 0 still shows. 0.05 mm would be
// 1800 EMU and is raised to 3175, while 0.5 mm keeps its 18,000.
COutline LineOutline(double widthMm, std::int32_t lineType, COLORREF color)
{
    return {std::max<Emu>(MmToEmu(widthMm), kEmuPerPoint / 4), color & 0xFFFFFF, COutline::DashOf(lineType)};
}

/// The record's rectangle in EMU; the corners may come in any order.
CPlacement PlacementOf(double left, double top, double right, double bottom)
{
    return CPlacement::FromCorners(MmToEmu(left), MmToEmu(top), MmToEmu(right), MmToEmu(bottom));
}
} // namespace

namespace
{
/// "mc:AlternateContent" with its choice open for as long as it lives.
class CAlternateContent
{
public:
    // The two elements are opened with Start and not held by guards, because they have to stay
    // open while the owner of this object writes the choice's content.
    explicit CAlternateContent(CXmlWriter& xml) : m_xml(xml)
    {
        m_xml.Start("mc:AlternateContent");
        m_xml.Start("mc:Choice").Attribute("Requires", "wps");
    }
    ~CAlternateContent()
    {
        // The first End closes the choice, then comes an empty fallback, and the last End closes
        // the whole. Whatever was opened inside the choice has to be closed by then, or these
        // calls would end the wrong elements.
        m_xml.End();
        m_xml.Element("mc:Fallback");
        m_xml.End();
    }
    // A copy would write the closing elements a second time.
    CAlternateContent(const CAlternateContent&) = delete;
    CAlternateContent& operator=(const CAlternateContent&) = delete;

private:
    CXmlWriter& m_xml;
};
} // namespace

CDocxDocument::CDocxDocument(CStringView path) : m_package(path), m_media(m_package, "word/media/")
{
    WritePackageParts();
    m_pDocument = std::make_unique<CXmlPart>(m_package, std::string(kDocumentPart),
                                             OfficeContentType(kApplication, "document.main"));
    m_pDocument->Start("w:document")
        .Attribute("xmlns:w", kWordprocessingML)
        .Attribute("xmlns:r", Namespace::Relationships)
        .Attribute("xmlns:wp", kWordprocessingDrawing)
        .Attribute("xmlns:a", Namespace::DrawingML)
        .Attribute("xmlns:pic", Namespace::Picture)
        .Attribute("xmlns:wps", kWordprocessingShape)
        .Attribute("xmlns:mc", "http://schemas.openxmlformats.org/markup-compatibility/2006");
    // The root and the body stay open across all later calls; the two End calls in Save belong to
    // them.
    m_pDocument->Start("w:body");
}

CDocxDocument::~CDocxDocument() = default;

void CDocxDocument::WritePackageParts()
{
    m_package.AddRelationship(CPackageWriter::kRoot, OfficeRelationship("officeDocument"), std::string(kDocumentPart));
    // Relationship targets are relative to the folder of the part that they start from, so this
    // one means "word/styles.xml".
    m_package.AddRelationship(kDocumentPart, OfficeRelationship("styles"), "styles.xml");
    m_package.AddRelationship(kDocumentPart, OfficeRelationship("settings"), "settings.xml");

    CXmlPart styles(m_package, "word/styles.xml", OfficeContentType(kApplication, "styles"));
    styles.Start("w:styles").Attribute("xmlns:w", kWordprocessingML);
    {
        auto defaults = styles.Element("w:docDefaults");
        {
            auto runDefault = styles.Element("w:rPrDefault");
            // The document's default format is that of a default CRunFormat, Arial at 10 points.
            // The block closes this element before the paragraph default, its sibling, begins.
            WriteRunProperties(styles, CRunFormat{});
        }
        auto paragraphDefault = styles.Element("w:pPrDefault");
        auto paragraph = styles.Element("w:pPr");
        // With the rule "auto" the line value counts in 240ths of a line, so 240 is single
        // spacing. Together with no space after, paragraphs add no height beyond their own lines.
        styles.Element("w:spacing").Attribute("w:after", 0).Attribute("w:line", 240).Attribute("w:lineRule", "auto");
    }
    {
        auto normal = styles.Element("w:style");
        normal.Attribute("w:type", "paragraph").Attribute("w:default", 1).Attribute("w:styleId", "Normal");
        styles.Element("w:name").Attribute("w:val", "Normal");
    }
    {
        auto table = styles.Element("w:style");
        table.Attribute("w:type", "table").Attribute("w:default", 1).Attribute("w:styleId", "TableNormal");
        styles.Element("w:name").Attribute("w:val", "Normal Table");
        auto properties = styles.Element("w:tblPr");
        auto margins = styles.Element("w:tblCellMar");
        // Zero margins let the content of a cell use the full width and height that the cell has.
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"})
            styles.Element(side).Attribute("w:w", 0).Attribute("w:type", "dxa");
    }
    styles.End();
    styles.Close();

    CXmlPart settings(m_package, "word/settings.xml", OfficeContentType(kApplication, "settings"));
    settings.Start("w:settings").Attribute("xmlns:w", kWordprocessingML);
    {
        auto compatibility = settings.Element("w:compat");
        // Mode 15 is the layout of Word 2013 and later; without this setting Word opens the
        // document in compatibility mode.
        settings.Element("w:compatSetting")
            .Attribute("w:name", "compatibilityMode")
            .Attribute("w:uri", "http://schemas.microsoft.com/office/word")
            .Attribute("w:val", "15");
    }
    settings.End();
    settings.Close();
}

void CDocxDocument::SetPageProperties(bool isLandscape, std::int64_t heightTwips, std::int64_t widthTwips)
{
    // This has to run before the new size is stored: it may still write the section of the page
    // before, which needs the old size.
    BeginContent();
    // Unless both measures are positive, the size and orientation of the page before stay in
    // force. 31,680 twips are 22 inches, the largest page side that Word accepts.
    if (heightTwips > 0 && widthTwips > 0)
        m_pageSize = {std::min<std::int64_t>(widthTwips, 31680), std::min<std::int64_t>(heightTwips, 31680),
                      isLandscape};
}

void CDocxDocument::BeginContent()
{
    // The exchange clears the mark, so the section break is written once, and only when something
    // follows the ended page. Without this delay the document would end in an extra, empty page.
    if (!std::exchange(m_bPageEnded, false))
        return;
    // The page before ends with a paragraph that holds its section's properties.
    auto paragraph = m_pDocument->Element("w:p");
    auto properties = m_pDocument->Element("w:pPr");
    WriteCollapsedParagraphProperties(*m_pDocument);
    // The section properties go inside the paragraph properties and behind the others, as the
    // schema's order demands. m_pageSize is still the size of the page that has ended.
    WriteSectionProperties(m_pageSize);
    // The paragraph being written here belongs to the section it ends, so the new section starts
    // without one.
    m_bSectionHasParagraph = false;
}

void CDocxDocument::WriteSectionProperties(const CPageSize& size)
{
    auto section = m_pDocument->Element("w:sectPr");
    {
        auto page = m_pDocument->Element("w:pgSz");
        page.Attribute("w:w", size.width).Attribute("w:h", size.height);
        // The orientation is only a mark; width and height are written as they were given and are
        // not swapped for it.
        if (size.isLandscape)
            page.Attribute("w:orient", "landscape");
    }
    // Zero margins let the text area cover the whole page, so content in the text flow starts at
    // the same corner from which the drawings are measured.
    m_pDocument->Element("w:pgMar")
        .Attribute("w:top", 0)
        .Attribute("w:right", 0)
        .Attribute("w:bottom", 0)
        .Attribute("w:left", 0)
        .Attribute("w:header", 0)
        .Attribute("w:footer", 0)
        .Attribute("w:gutter", 0);
}

void CDocxDocument::EndPage()
{
    // A page that received no content still has to write the section break of the page before, or
    // the two page ends would become one.
    BeginContent();
    // Drawings written by this step go into the anchor paragraph, so that paragraph may be closed
    // only afterwards.
    WriteOpenContent();
    CloseAnchorParagraph();
    // A section without any drawing or paragraph gets an empty paragraph, so that a blank page has
    // something to hold.
    if (!std::exchange(m_bSectionHasParagraph, true))
        WriteEmptyParagraph(*m_pDocument);
    m_bPageEnded = true;
}

void CDocxDocument::OpenAnchorParagraph()
{
    BeginContent();
    // While the paragraph is open, further drawings join it as runs, so a page with many shapes
    // does not need a paragraph for each of them.
    if (std::exchange(m_bAnchorParagraphOpen, true))
        return;
    m_pDocument->Start("w:p");
    {
        // The block closes the properties before the first run is written, because they have to be
        // complete ahead of the paragraph's content.
        auto properties = m_pDocument->Element("w:pPr");
        WriteCollapsedParagraphProperties(*m_pDocument);
    }
    m_bSectionHasParagraph = true;
}

void CDocxDocument::CloseAnchorParagraph()
{
    // Closing twice does no harm, as the exchange lets only the first call write the end. No run
    // may be open at that moment, or End would close the run instead.
    if (std::exchange(m_bAnchorParagraphOpen, false))
        m_pDocument->End();
}

std::string CDocxDocument::RelateLink(std::u16string_view address)
{
    return m_media.RelateLink(kDocumentPart, address);
}

// Writes the frame that shapes and page pictures share, and calls back for the graphic while the
// anchor is still open. The guards then close in reverse order of their declaration.
void CDocxDocument::WriteAnchor(Emu x, Emu y, Emu width, Emu height, bool isBehind,
                                const std::function<void()>& graphic, bool isShape)
{
    OpenAnchorParagraph();
    CXmlWriter& xml = *m_pDocument;
    auto run = xml.Element("w:r");
    // Shapes are Word 2010's; readers without them take the fallback, which leaves the shape out.
    std::optional<CAlternateContent> alternate;
    // The optional is declared between the run and the drawing. On return the anchor and the
    // drawing therefore close first, still inside the choice, and the run closes after the
    // fallback.
    if (isShape)
        alternate.emplace(xml);
    auto drawing = xml.Element("w:drawing");
    auto anchor = xml.Element("wp:anchor");
    // One counter gives both the identity and the stacking height, so among drawings on the same
    // side of the text a later one covers an earlier one.
    const std::uint32_t id = ++m_nShapeId;
    anchor.Attribute("distT", 0)
        .Attribute("distB", 0)
        .Attribute("distL", 0)
        .Attribute("distR", 0)
        .Attribute("simplePos", 0)
        .Attribute("relativeHeight", id)
        .Attribute("behindDoc", isBehind ? 1 : 0)
        .Attribute("locked", 0)
        .Attribute("layoutInCell", 1)
        .Attribute("allowOverlap", 1);
    // The schema demands this element, but the attribute of the same name, 0 above, tells Word to
    // ignore its position and use the two that follow.
    xml.Element("wp:simplePos").Attribute("x", 0).Attribute("y", 0);
    {
        // Offsets count in EMU from the edge of the page, not from the paragraph: 10 mm are
        // 360,000.
        auto horizontal = xml.Element("wp:positionH");
        horizontal.Attribute("relativeFrom", "page");
        xml.Element("wp:posOffset").Text(std::to_string(x));
    }
    {
        auto vertical = xml.Element("wp:positionV");
        vertical.Attribute("relativeFrom", "page");
        xml.Element("wp:posOffset").Text(std::to_string(y));
    }
    // The format allows no negative extent, so such a size becomes 0.
    xml.Element("wp:extent").Attribute("cx", std::max<Emu>(0, width)).Attribute("cy", std::max<Emu>(0, height));
    xml.Element("wp:effectExtent").Attribute("l", 0).Attribute("t", 0).Attribute("r", 0).Attribute("b", 0);
    xml.Element("wp:wrapNone");
    xml.Element("wp:docPr").Attribute("id", id).Attribute("name", "Shape " + std::to_string(id));
    xml.Element("wp:cNvGraphicFramePr");
    graphic();
}

void CDocxDocument::WriteShape(const CPlacement& placement, std::string_view preset, const CFill& fill,
                               const COutline& outline, const std::vector<CParagraph>* text)
{
    // Only a filled shape without text goes behind the text, where its fill cannot cover the
    // page's flowing content. Lines, unfilled shapes and text boxes stay in front.
    const bool isBehind = text == nullptr && fill.kind != CFill::Kind::None;
    // The callback may capture by reference, since WriteAnchor runs it before it returns. The last
    // argument asks for the alternate content around the drawing.
    WriteAnchor(
        placement.x, placement.y, placement.width, placement.height, isBehind,
        [&]
        {
            CXmlWriter& xml = *m_pDocument;
            auto graphic = xml.Element("a:graphic");
            auto data = xml.Element("a:graphicData");
            data.Attribute("uri", kWordprocessingShape);
            auto shape = xml.Element("wps:wsp");
            if (text)
                xml.Element("wps:cNvSpPr").Attribute("txBox", 1);
            else
                xml.Element("wps:cNvSpPr");
            CPlacement local = placement;
            // The anchor already holds the position; repeating it here would give the shape an
            // offset within its own frame.
            local.x = local.y = 0;
            const std::string_view vertical = VerticalTextOf(placement.rotation);
            // A rotation that can be expressed as a text direction is given to the body below. The
            // shape's own rotation is then cleared, or the text would be turned twice.
            if (!vertical.empty())
                local.rotation = 0;
            WriteShapeProperties(xml, "wps:spPr", local, preset, fill, outline);
            if (text)
            {
                auto box = xml.Element("wps:txbx");
                auto content = xml.Element("w:txbxContent");
                for (const CParagraph& paragraph : *text)
                    WriteParagraph(
                        xml, paragraph, [this](auto address) { return RelateLink(address); },
                        [this](const CInlinePicture& picture) { WriteTextPicture(picture); });
                // The content of a text box needs at least one paragraph, even when the area has
                // none.
                if (text->empty())
                    WriteEmptyParagraph(xml);
            }
            auto body = xml.Element("wps:bodyPr");
            body.Attribute("rot", 0)
                .Attribute("wrap", "square")
                .Attribute("lIns", 0)
                .Attribute("tIns", 0)
                .Attribute("rIns", 0)
                .Attribute("bIns", 0)
                .Attribute("anchor", "t");
            if (!vertical.empty())
                body.Attribute("vert", vertical);
            xml.Element("a:noAutofit");
        },
        true);
}

void CDocxDocument::AddLine(const LineRecord& line)
{
    // The end points serve as opposite corners of the placement, so a horizontal line has height
    // 0.
    WriteShape(PlacementOf(line.x0, line.y0, line.x1, line.y1), "line", {},
               LineOutline(line.width, line.lineType, line.color));
}

void CDocxDocument::AddRect(const RectRecord& rect)
{
    const std::vector<CSide> sides = SidesOfRecord(rect, kEmuPerMm);
    const bool isFramed = std::ranges::all_of(sides, [](const CSide& side) { return side.present; });
    const CPlacement placement = PlacementOf(rect.left, rect.top, rect.right, rect.bottom);
    WriteShape(placement, "rect", CFill::FromRecord(rect.fillType, rect.fillColor, rect.secondFillColor),
               isFramed ? sides[0].outline : COutline{});
    if (isFramed)
        return;
    // Sides that differ, or that only some are present, are lines of their own.
    const std::array<CPlacement, 4> edges = SideLinesOf(placement);
    for (std::size_t i = 0; i < sides.size(); ++i)
        if (sides[i].present)
            WriteShape(edges[i], "line", {}, sides[i].outline);
}

void CDocxDocument::AddOval(const OvalRecord& oval)
{
    WriteShape(PlacementOf(oval.left, oval.top, oval.right, oval.bottom), "ellipse",
               CFill::FromRecord(oval.fillMode, oval.fillColor, oval.secondFillColor),
               LineOutline(oval.lineWidth, oval.lineType, oval.lineColor));
}

void CDocxDocument::WritePicture(const std::string& relationshipId, Emu width, Emu height, const COutline& outline)
{
    CXmlWriter& xml = *m_pDocument;
    // The number is read and not raised: WriteAnchor has just counted it up for this drawing, so
    // the anchor and the picture inside it carry the same one.
    const std::uint32_t id = m_nShapeId;
    auto graphic = xml.Element("a:graphic");
    auto data = xml.Element("a:graphicData");
    data.Attribute("uri", Namespace::Picture);
    auto picture = xml.Element("pic:pic");
    {
        auto names = xml.Element("pic:nvPicPr");
        xml.Element("pic:cNvPr").Attribute("id", id).Attribute("name", "Picture " + std::to_string(id));
        xml.Element("pic:cNvPicPr");
    }
    WritePictureFill(xml, "pic:blipFill", relationshipId);
    auto properties = xml.Element("pic:spPr");
    // The offset is 0 because the position stands in the surrounding drawing; only the size is
    // repeated here.
    WriteTransform(xml, {0, 0, width, height});
    WritePresetGeometry(xml, "rect");
    if (outline.IsVisible())
        WriteOutline(xml, outline);
}

void CDocxDocument::WriteTextPicture(const CInlinePicture& picture)
{
    // A picture that is none of the kinds a document holds is left out, as a picture of the page would be.
    if (const std::string id = m_media.RelatePicture(kDocumentPart, picture.bytes); !id.empty())
        WriteInlineDrawing(id, picture.width, picture.height);
}

void CDocxDocument::AddImage(const PictureRecord& picture)
{
    if (picture.path.empty())
        return;
    // The picture is related before any XML is written, so one that gets no relationship leaves no
    // empty anchor behind.
    const std::string id = m_media.Relate(kDocumentPart, picture.path.View());
    if (id.empty())
        return;
    const CPlacement placement = PlacementOf(picture.left, picture.top, picture.right, picture.bottom);
    // A frame width that is not above 0, a NaN included, gives width 0, for which WritePicture
    // writes no outline.
    const COutline frame{picture.frameWidth > 0 ? MmToEmu(picture.frameWidth) : 0, ColorOf(picture.frameColor)};
    WriteAnchor(placement.x, placement.y, placement.width, placement.height, false,
                [&] { WritePicture(id, placement.width, placement.height, frame); });
}

void CDocxDocument::WriteTextBox(const CTextArea& area)
{
    const RectRecord& rect = area.rect;
    const std::vector<CSide> sides = SidesOfRecord(rect, kEmuPerMm);
    const auto framed = std::ranges::find_if(sides, [](const CSide& side) { return side.present; });
    CPlacement placement = PlacementOf(rect.left, rect.top, rect.right, rect.bottom);
    // The rotation comes from the text and not from the rectangle record. It has to be set before
    // WriteShape, which decides from it whether the text or the shape is turned.
    placement.rotation = area.rotation;
    WriteShape(placement, "rect", CFill::FromRecord(rect.fillType, rect.fillColor, rect.secondFillColor),
               framed == sides.end() ? COutline{} : framed->outline, &area.paragraphs);
}

void CDocxDocument::AddLineProperty(CStringView text, double spacing)
{
    // The line is only collected here with its spacing. Its format stays empty, because it comes
    // from the item that WriteLineProperties receives later.
    m_lines.push_back({CString(text), {}, {}, std::isfinite(spacing) ? spacing : 0});
}

// Joins the collected lines into one paragraph, which takes its alignment and format from the
// item. Text of the item itself comes first.
void CDocxDocument::WriteLineProperties(const TextItem& item)
{
    CParagraph paragraph = ParagraphFromItem(item);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
    {
        const std::size_t first = paragraph.runs.size();
        // The line feed stands before each line but the first, so "A" and "B" become A, a line
        // break and B, with no break at the end.
        AppendMarkedUpText(paragraph, (i > 0 ? u"\n" : u"") + m_lines[i].text, paragraph.endFormat);
        // A line with hyperlinks yields several runs, so its spacing goes to each run added since
        // the count was taken and leaves earlier lines alone.
        for (std::size_t r = first; r < paragraph.runs.size(); ++r)
            paragraph.runs[r].characterSpacing = m_lines[i].characterSpacing;
    }
    // Without this the lines would appear again in the next item's paragraph.
    m_lines.clear();
    // An open text area takes the paragraph; otherwise it goes to the tables.
    if (CTextArea* area = m_textAreas.GetOpen())
        area->paragraphs.push_back(std::move(paragraph));
    else
        m_tables.AddParagraphs({std::move(paragraph)});
}

void CDocxDocument::AddRtfText(CStringView path, const RectRecord& rect)
{
    const CByteArray rtf = ReadWholeFile(path);
    // The area is written at once and does not pass through m_textAreas. Its rotation is left at
    // 0, so the box stands upright.
    WriteTextBox({rect, ReadRtfParagraphs(AsChars(rtf), CRunFormat{})});
}

void CDocxDocument::AddRtfTextToCell(CStringView path)
{
    const CByteArray rtf = ReadWholeFile(path);
    m_tables.AddParagraphs(ReadRtfParagraphs(AsChars(rtf), CRunFormat{}));
}

void CDocxDocument::Save()
{
    // When the last page has already been ended, ending it again would add a blank page.
    if (!m_bPageEnded)
        EndPage();
    if (!m_bSectionHasParagraph)
        WriteEmptyParagraph(*m_pDocument);
    m_bPageEnded = false;
    // The last section's properties stand directly in the body, as its final element, and not in a
    // paragraph as those of earlier pages do.
    WriteSectionProperties(m_pageSize);
    m_pDocument->End(); // body
    m_pDocument->End(); // document
    m_pDocument->Close();
    // The document part is closed and released before the package gets its last part and is closed
    // itself.
    m_pDocument.reset();
    m_package.AddCoreProperties(u"", u"Ravora");
    m_package.Close();
}
