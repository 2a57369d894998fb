// The RTF exporter's object handlers.
#include "office_exports/rtf/rtf_exporter.h"
#include "office_exports/rtf/rtf_merger.h"
#include "office_exports/rtf/rtf_picture.h"
#include "office_exports/rtf/rtf_table.h"
#include "office_exports/rtf/rtf_text.h"
#include "office_exports/rtf/rtf_tokens.h"

#include <algorithm>

namespace
{
constexpr int kNoPattern = -1;

/// So that the table's outer borders fit into its frame.
constexpr std::int64_t kTableAllowance = 20;

CRect GetBox(const CPropertyNode& object)
{
    return ToTwips(object.GetRect(u"Type Dependent Properties/PaintRect.SCM"));
}

COLORREF GetForeground(const CPropertyNode& object)
{
    return object.GetColor(u"Standard Properties/ColorFG");
}

std::optional<CRTFOutline> GetOutline(const CPropertyNode& object, int defaultWidth)
{
    const CPropertyNode own(object, kTypeDependentProperties);
    return own.GetBool(u"bFrame")
               ? std::optional(CRTFOutline{GetForeground(object), own.GetInt(u"Width.SCM", defaultWidth)})
               : std::nullopt;
}

/// A text's frame: a side is framed when it has a width. The first framed side gives colour and width.
std::optional<CRTFOutline> GetTextFrame(const CPropertyNode& own)
{
    constexpr int kNoSide = -1;
    CRTFOutline outline{kBlack, kNoSide, false, false, false, false};
    const std::pair<LPCWSTR, bool CRTFOutline::*> sides[] = {{u"Frame/Top", &CRTFOutline::top},
                                                             {u"Frame/Bottom", &CRTFOutline::bottom},
                                                             {u"Frame/Left", &CRTFOutline::left},
                                                             {u"Frame/Right", &CRTFOutline::right}};
    for (const auto& [name, isFramed] : sides)
    {
        const CPropertyNode side(own, name);
        const int width = side.GetInt(u"Width.SCM", kNoSide);
        if (width == kNoSide)
            continue;
        if (outline.width == kNoSide)
            outline = {side.GetColor(u"Color"), width, false, false, false, false};
        outline.*isFramed = true;
    }
    return outline.width == kNoSide ? std::nullopt : std::optional(outline);
}

bool IsFilled(const CPropertyNode& properties)
{
    return properties.GetBool(u"bFill") && properties.GetInt(u"FillPattern", kNoPattern) != kNoPattern;
}

/// Whether an RTF text holds a table: its rows are paragraphs of their own kind.
bool HoldsTable(CStringView rtf)
{
    return std::ranges::any_of(Tokenize(rtf),
                               [](const CRTFToken& token) { return token.IsWord(u"trowd") || token.IsWord(u"intbl"); });
}

CStringView GetDumpExtension(int pictureCode)
{
    return pictureCode == Delivery::WindowsMetafile ? u"wmf"
           : pictureCode == Delivery::Bitmap        ? u"dib"
           : pictureCode == Delivery::PNG           ? u"png"
                                                    : u"jpg";
}
} // namespace

CString CExportTypeRTF::GetFramePrefix(const CRTFFrameFormat& frame)
{
    return m_bUsePosFrame ? frame.WritePositionedFrame(GetNumbering().colors) : CString();
}

void CExportTypeRTF::AddFrame(const CRTFFrameFormat& frame, CStringView content)
{
    m_sPageText += m_bUsePosFrame ? frame.WrapPositioned(GetNumbering().colors, content)
                                  : frame.WrapTextBox(content, NextShapeOrder());
}

void CExportTypeRTF::OnText(const CPropertyNode& object)
{
    if (const int delivery = object.GetInt(u"Standard Properties/Verbosity");
        delivery != Delivery::AsObject && delivery != Delivery::AsText)
        return OnDrawing(object);

    // Word processors set text a little taller than the engine does.
    const CPropertyNode own(object, kTypeDependentProperties);
    CRTFFrameFormat frame{.box = GetBox(object), .outline = GetTextFrame(own)};
    if (own.GetBool(u"BottomAligned"))
        frame.box.top -= frame.box.Height() / 10;
    else
        frame.box.bottom += frame.box.Height() / 10;
    if (own.GetBool(u"bFill"))
        frame.shading = {GetForeground(object), own.GetColor(u"ColorBG", kWhite), CRTFShading::kPlain};

    const CString prefix = GetFramePrefix(frame);
    CString text;
    own.EnumChildren(
        u"Paragraph", [&](const CPropertyNode& paragraph)
        { text += GetParagraphWriter().WriteParagraph(paragraph, {.endsParagraph = true, .framePrefix = prefix}); });
    AddFrame(frame, text + WriteLinkMark(own));
}

void CExportTypeRTF::OnRectangle(const CPropertyNode& object)
{
    const CPropertyNode own(object, kTypeDependentProperties);
    CRTFFrameFormat frame{.box = GetBox(object), .outline = GetOutline(object, 0)};
    if (IsFilled(own))
        frame.shading = {GetForeground(object), own.GetColor(u"ColorBG", kWhite), own.GetInt(u"FillPattern")};
    // A frame's shading and borders go round its paragraph alone: the paragraph is made as tall as the rectangle.
    const bool isDrawn = frame.shading || frame.outline;
    AddFrame(frame, m_bUsePosFrame && isDrawn
                        ? Format(uR"(\sl-%d\slmult0 )", std::max<std::int64_t>(frame.box.Height(), 1))
                        : CString());
    m_sPageText += WriteLinkMark(own);
}

void CExportTypeRTF::OnLine(const CPropertyNode& object)
{
    if (m_verbosity.line == kShapeAsPicture)
        return OnDrawing(object);
    const CPropertyNode own(object, kTypeDependentProperties);
    const CPoint start = own.GetPoint(u"Start.SCM"), end = own.GetPoint(u"End.SCM");
    const CRTFShape line{CRTFShape::Type::Line, ToTwips({start.x, start.y, end.x, end.y}), std::nullopt,
                         CRTFOutline{GetForeground(object), own.GetInt(u"Width.SCM", 1)}};
    m_sPageText += line.Write(NextShapeOrder()) + WriteLinkMark(own);
}

void CExportTypeRTF::OnEllipse(const CPropertyNode& object)
{
    if (m_verbosity.ellipse == kShapeAsPicture)
        return OnDrawing(object);
    const CPropertyNode own(object, kTypeDependentProperties);
    const CRTFShape ellipse{CRTFShape::Type::Ellipse, GetBox(object),
                            IsFilled(own) ? std::optional(own.GetColor(u"ColorBG")) : std::nullopt,
                            GetOutline(object, 1)};
    m_sPageText += ellipse.Write(NextShapeOrder()) + WriteLinkMark(own);
}

void CExportTypeRTF::OnDrawing(const CPropertyNode& object)
{
    // LibreOffice leaves a paragraph that starts with a picture in the text, frame keywords or not; after an
    // invisible character, the word joiner, it places the paragraph as a frame, as Word does anyway.
    constexpr CStringView kFrameAnchor = uR"({\fs2\uc0\u8288})";
    if (const std::optional<CString> picture = HandleObjPic(object))
        AddFrame({GetBox(object)}, m_bUsePosFrame ? Concat({kFrameAnchor, *picture}) : *picture);
}

void CExportTypeRTF::OnRVXObject(const CPropertyNode& object)
{
    object.GetString(u"Subtype") == Subtype::Crosstab ? OnTable(object) : OnDrawing(object);
}

void CExportTypeRTF::OnTable(const CPropertyNode& object)
{
    const CPropertyNode own(object, kTypeDependentProperties);
    CRTFFrameFormat frame{GetBox(object)};
    frame.box.right += kTableAllowance;
    frame.box.bottom += kTableAllowance;
    const std::optional<COLORREF> fill =
        own.GetBool(u"bFill") ? std::optional(own.GetColor(u"ColorBG", kWhite)) : std::nullopt;
    // A table stands in a text box in either mode: LibreOffice places neither a paragraph frame around a table nor
    // a table of its own position, and Word takes a text box as well. Among positioned frames it goes into the
    // paragraph that is open, as lines and ellipses do: a paragraph of its own would stand in the text, which the
    // frames push down the page.
    const CString table = CRTFTable(*this, fill).Write(own);
    m_sPageText +=
        m_bUsePosFrame ? frame.WriteTextBoxShape(table, NextShapeOrder()) : frame.WrapTextBox(table, NextShapeOrder());
}

void CExportTypeRTF::OnRTF(const CPropertyNode& object)
{
    if (m_verbosity.rtf == kTextAsPicture)
        return OnDrawing(object);
    CRTFFrameFormat frame{GetBox(object)};
    frame.box.bottom += frame.box.Height() / 100;
    const CString link = WriteLinkMark({object, kTypeDependentProperties});
    // A text with a table stands in a text box in either mode, as the report's tables do: LibreOffice places no
    // paragraph frame round the rows of a table, and scatters the text's paragraphs down the page.
    if (m_bUsePosFrame && HoldsTable(object.GetString(u"Type Dependent Properties/Text")))
    {
        m_sPageText += frame.WriteTextBoxShape(WriteRTFText(object, CString()) + link, NextShapeOrder());
        return;
    }
    // Paragraphs whose frame keywords differ would each get a frame of their own.
    AddFrame(frame, WriteRTFText(object, GetFramePrefix(frame)) + link);
}

CString CExportTypeRTF::WriteRTFText(const CPropertyNode& object, CStringView paragraphPrefix)
{
    if (m_verbosity.rtf == kTextAsPicture)
        return HandleObjPic(object).value_or(CString());
    return CRTFMerger(GetNumbering(), paragraphPrefix, GetCodePage())
        .Merge(object.GetString(u"Type Dependent Properties/Text"));
}

std::optional<CString> CExportTypeRTF::HandleObjPic(const CPropertyNode& object)
{
    const CPropertyNode own(object, kTypeDependentProperties);
    const int index = own.GetInt(u"Picture/Stream.Index", -1);
    if (index < 0)
        return CString();
    if (!HasPictureStream(object))
    {
        DebugLog(Trace::Plain, u"RTF:Error in HandleObjPic with nPicIndex = %d", index);
        return std::nullopt;
    }
    const CComPtr<IStream> stream = GetDrawingStream(object);
    if (!stream)
        return CString();
    try
    {
        const CByteArray bytes = ReadWholeStream(*stream);
        if (m_bDebug)
            WriteWholeFile(
                Format(u"%s%04d%04d.%s", m_sExportPath, m_nPageCounter, index, GetDumpExtension(m_nPictureCode)),
                {bytes});
        return CRTFPicture(own, bytes).Write(m_nPictureCode) + WriteLinkMark(own);
    }
    catch (const CException& failure)
    {
        DebugLog(Trace::Plain, u"RTF:Exception in HandleObjPic");
        DoSetLastError(failure);
        return std::nullopt;
    }
}
