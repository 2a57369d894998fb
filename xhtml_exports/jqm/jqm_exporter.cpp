/*
 * Gathers the report's table lines as list items in memory and writes them as HTML list pages when
 * the export ends. OnBeginExporting clears the pages and settles the picture and RTF codes.
 * OnTable hands its lines to OnTableLine, which lets SelectList choose the page by nesting depth
 * and ReadCell turn cells into text, markup or picture names. m_lists, m_pList and m_sTableId
 * carry the position from line to line, so lines must come in report order. OnEndExporting writes
 * the pages before it delivers them.
 */
#include "xhtml_exports/jqm/jqm_exporter.h"

#include "frame/options/verbosity.h"
#include "frame/regexp.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/markup/text_codes.h"
#include "platform/format.h"
#include "platform/text.h"

namespace
{
constexpr int kPictureCapability = 2;
constexpr int kHtmlObjectDelivery = Delivery::AsObject;

const CExporterProfile kProfile{
    .name = u"JQM",
    .tracePrefix = u"CExportTypeJQM",
    .descriptionText = 2680,
    .icon = 161,
    .filterText = 2003,
    .filterTextWithZIP = 2009,
    .answersPictureSettings = false,
    // Its option store traces the stream itself.
    .tracesParameters = false,
};

constexpr CDestinationRules kDestination{.extension = u"html", .fileExtension = u"html"};

const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Open, DeliveryStep::Mail}};

/// The number of ">" in a table's identity: how deep it is nested.
int DepthOf(CStringView tableId)
{
    // The id "A>B>C" holds two such signs and so has depth 2; a plain "A" and an empty id both
    // have depth 0.
    return CountOccurrences(tableId, u">");
}
} // namespace

CExportTypeJQM::CExportTypeJQM() : CStandardExporter(kProfile)
{
    m_options.SetDefaultValues();
}

CString CExportTypeJQM::EscapeHtml(CStringView text) const
{
    return ::EscapeHtml(text, {}, GetTextCodes(*this));
}

CString CExportTypeJQM::EscapeTitle(CStringView text) const
{
    return ::EscapeTitle(text, GetTextCodes(*this));
}

int CExportTypeJQM::OnGetCapability(int kind) const
{
    return kind == kPictureCapability ? 1 : 0;
}

HRESULT CExportTypeJQM::OnGetOption(int id, std::intptr_t& value)
{
    // Asked before the export starts, these come straight from the options.
    switch (id)
    {
    case RVXEXPORT_OPTION_DEVICERESOLUTION:
        value = m_options.GetInt(Key::Resolution);
        return S_OK;
    case RVXEXPORT_OPTION_DEVICEBITSPERPIXEL:
        value = m_options.GetInt(Key::BitsPerPixel);
        return S_OK;
    case RVXEXPORT_OPTION_QUALITY:
        value = m_options.GetInt(Key::JPEGQuality);
        return S_OK;
    default:
        return CStandardExporter::OnGetOption(id, value);
    }
}

HRESULT CExportTypeJQM::OnOptionsDialog(HWND parent)
{
    CJQMDlgOptions dialog(parent);
    return RunOptionsDialog(dialog, u"CExportTypeJQM:OnOptionsDialog(0x%p)");
}

int CExportTypeJQM::OnGetVerbosity(int request, CStringView subtype)
{
    return TraceVerbosity(request, subtype, [&] { return GetDeliveryCode(request, subtype); });
}

int CExportTypeJQM::GetDeliveryCode(int request, CStringView subtype) const
{
    const int type = Request::TypeOf(request);
    if (type == ObjectType::TableRequest)
        return subtype == u"Table" ? Delivery::AsObject : Delivery::None;
    // Outside a cell only whole tables are accepted, since the pages have room for nothing but
    // table lines.
    if (!Request::IsInCell(request))
        return type == ObjectType::Table ? Delivery::AsObject : Delivery::None;
    switch (type)
    {
    case ObjectType::Text:
        return Delivery::AsText;
    case ObjectType::RTF:
        return m_nRTFDelivery;
    case ObjectType::Extension:
        // HTML objects keep their markup, from which ReadCell takes the body; other extensions
        // except crosstabs come as pictures.
        if (subtype == Subtype::HTML)
            return kHtmlObjectDelivery;
        return subtype == Subtype::Crosstab ? Delivery::None : m_nPictureCode;
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Table:
        return m_nPictureCode;
    default:
        return Delivery::None;
    }
}

int CExportTypeJQM::OnBeginExporting()
{
    return RunBeginStep(
        [this]
        {
            // Each export starts its pages afresh, also on an exporter that has exported before.
            m_lists.clear();
            // The pointer leads into m_lists, so it has to be reset together with it or it would
            // dangle.
            m_pList = nullptr;
            m_sTableId.clear();
            m_nPassedPageNumbers = 0;

            m_nPictureCode =
                EqualsNoCase(m_options.GetOption(Key::PictureFormat), u"jpg") ? Delivery::JPEG : Delivery::PNG;
            // The value 0 refuses RTF and 2 takes it as plain text; others, such as the default 1,
            // ask for the object, which ReadCell converts to HTML.
            const int rtf = m_options.GetInt(Key::VerbosityRTF);
            m_nRTFDelivery = rtf == 0 ? Delivery::None : rtf == 2 ? Delivery::AsText : Delivery::AsObject;
            if (m_options.GetOption(Key::File).empty())
                m_options.SetOption(Key::File, u"export.htm");
            if (!ChooseDestination(kDestination))
                return kStepFailed;
            // Pages name their pictures without a path, so pages and pictures have to share this
            // folder.
            m_sOutputFolder = m_sExportPath;
            return kStepDone;
        });
}

void CExportTypeJQM::OnTable(const CPropertyNode& object)
{
    CPropertyNode(object, kTypeDependentProperties)
        .EnumChildren(u"Line", [this](const CPropertyNode& line) { OnTableLine(line); });
}

void CExportTypeJQM::OnTableLine(const CPropertyNode& line)
{
    const CString type = line.GetString(u"Type");
    const CString tableId = line.GetString(u"TableID");
    const int lineType = line.GetInt(u"InternalType/LineType", LineType::None);
    // Footers other than a table's last or a final one are dropped before SelectList, so they
    // neither add an item nor change the current table.
    if (lineType == LineType::Footer && !line.GetBool(u"InternalType/LastFooterThisTable") &&
        !line.GetBool(u"InternalType/FinalFlag"))
        return;
    if (!SelectList(tableId, lineType))
        return;
    // SelectList opens pages only for deeper tables, so the first line of a table at depth 0 finds
    // no list yet. The main page is made here, under the file name from the options.
    if (!m_pList)
        m_pList = &m_lists.emplace_back(0, tableId, m_options.GetOption(Key::File), false);
    // Header keys are kept per page: a header of the same type and table that comes again adds no
    // second item. The test follows SelectList, so a line skipped here may already have switched
    // the page.
    if (lineType < 0 || (lineType == LineType::Header && !m_pList->TakeHeaderKey(type + tableId)))
        return;
    CJQMListItem& item = m_pList->AddItem(lineType);
    line.EnumChildren(u"Cell", [&](const CPropertyNode& cell) { OnLineCell(cell, item); });
}

/// Follows the line into the list of its nesting level. False when the line is to be left out.
bool CExportTypeJQM::SelectList(const CString& tableId, int lineType)
{
    if (tableId == m_sTableId)
        return true;
    // The depth decides about the page, not the name: going from "A>B" to "A>C" stays at depth 1,
    // so both tables share a page.
    const int depth = DepthOf(tableId);
    const int currentDepth = DepthOf(m_sTableId);
    if (depth > currentDepth)
    {
        // A nested table begins: a page of its own, linked from the line above it.
        CString fileName = NextNestedPageName();
        // The link belongs to the page that is still current, so it is set before m_pList moves
        // on. A page without items gets no link.
        if (m_pList)
            if (CJQMListItem* last = m_pList->GetLastItem())
                last->linkTarget = fileName;
        // A deque leaves its elements in place when it grows at the end, so pointers to earlier
        // pages stay valid.
        m_pList = &m_lists.emplace_back(depth, tableId, std::move(fileName), true);
    }
    else if (depth < currentDepth)
    {
        // Back in an outer table; its header line was written before the nested one began.
        if (lineType == LineType::Header)
            return false;
        // The newest page of that depth is the one the nested table was opened from. With pages of
        // depths 0, 1, 2, 1, 2 a return to depth 1 picks the fourth, not the second.
        const auto outer = std::find_if(m_lists.rbegin(), m_lists.rend(),
                                        [&](const CJQMList& list) { return list.GetDepth() == depth; });
        if (outer != m_lists.rend())
            m_pList = &*outer;
    }
    // A header left out above returns before this line, so the next line is still compared with
    // the nested table and makes the switch.
    m_sTableId = tableId;
    return true;
}

/// "%d.html" after the number of pages so far; a number whose name the main page has is passed over, for good.
CString CExportTypeJQM::NextNestedPageName()
{
    // With only the main page present the number is 2. If the main page is itself 2.html, the
    // nested page becomes 3.html and one number counts as passed, so the next page gets 2 + 1 + 1
    // = 4.
    const int number = static_cast<int>(m_lists.size()) + 1 + m_nPassedPageNumbers;
    CString name = Format(u"%d.html", number);
    if (!EqualsNoCase(name, m_options.GetOption(Key::File)))
        return name;
    ++m_nPassedPageNumbers;
    return Format(u"%d.html", number + 1);
}

void CExportTypeJQM::OnLineCell(const CPropertyNode& cell, CJQMListItem& item)
{
    // A cell for which ReadCell returns nothing adds no content, but its item stays in the list.
    if (std::optional<CJQMCellItem> content = ReadCell(cell))
        item.cells.push_back(std::move(*content));
}

std::optional<CJQMCellItem> CExportTypeJQM::ReadCell(const CPropertyNode& cell)
{
    const CPropertyNode properties(cell, kTypeDependentProperties);
    const int type = cell.GetInt(u"Type");
    switch (type)
    {
    case ObjectType::Text:
        return CJQMCellItem{EscapeHtml(properties.GetString(u"Paragraph/Text")), CJQMCellItem::Kind::Text};
    case ObjectType::Barcode:
    case ObjectType::Drawing:
    case ObjectType::Table:
    case ObjectType::Extension:
    {
        if (type == ObjectType::Extension && cell.GetString(u"Subtype") == Subtype::HTML)
        {
            // The pattern is built once and reused. Group 2 is what stands between the body tags;
            // an object without them is left out.
            static const CRegExp body(u"^(.*)<body>(.*)</body>(.*)$", CRegExp::Caseless);
            CStringList groups;
            if (!body.Match(properties.GetString(u"Text"), &groups))
                return std::nullopt;
            return CJQMCellItem{groups[2], CJQMCellItem::Kind::HtmlFragment};
        }
        // A picture on a coloured cell goes through the drawing module's conversion; one on black stays as it came.
        constexpr std::int32_t kConversionValue = 0xFFFFFF;
        // A cell without a ColorBG value counts as white and so takes the conversion.
        const bool convert = properties.GetColor(u"ColorBG", kWhite) != 0;
        CString name;
        HandleObjPicOrReport(
            properties, name,
            {m_sOutputFolder, m_nPictureCode, true, convert ? std::optional(kConversionValue) : std::nullopt});
        return CJQMCellItem{name, CJQMCellItem::Kind::Picture};
    }
    case ObjectType::RTF:
    {
        const CString text = properties.GetString(u"Text");
        if (m_nRTFDelivery == Delivery::AsText)
            return CJQMCellItem{EscapeHtml(text), CJQMCellItem::Kind::Text};
        if (m_nRTFDelivery != Delivery::AsObject)
            return std::nullopt;
        // The converter is made for the first RTF cell that needs it and kept for later ones.
        if (!m_pRTFConverter)
            m_pRTFConverter = std::make_unique<CRTFToHTMLConverter>(std::nullopt, -1);
        m_pRTFConverter->SetWidth(-1);
        CString html;
        if (m_pRTFConverter->Convert(text, html) != RtfResult::OK)
            return std::nullopt;
        return CJQMCellItem{std::move(html), CJQMCellItem::Kind::HtmlFragment};
    }
    default:
        return std::nullopt;
    }
}

int CExportTypeJQM::OnEndExporting()
{
    return RunEndStep(
        [this]
        {
            // A report that lacks a page writes no list pages over the earlier ones.
            if (m_nLastError != ExportError::None)
                return kStepFailed;
            // The pages have to be on disk before delivery. After a failed write Deliver still
            // runs, but the step reports failure whatever it answers.
            const int written = WritePages();
            const int delivered = Deliver(kDelivery, GetTargetPath());
            return written == kStepDone ? delivered : kStepFailed;
        });
}

/// A page that cannot be written is reported, and the rest are not written; delivery goes on.
int CExportTypeJQM::WritePages()
{
    try
    {
        for (const CJQMList& list : m_lists)
            list.Write(*this, m_sOutputFolder);
        return kStepDone;
    }
    catch (const CException& failure)
    {
        const CString message = GetErrorMessage(failure);
        // A quiet export skips only the message box; the log entry and the engine's error follow
        // either way.
        if (!IsQuiet())
            MessageBox(GetOwnerWindow(), message, OnGetDescription(), MB_ICONWARNING | MB_SETFOREGROUND);
        DebugLog(Trace::Plain, u"%s", message);
        // The engine hears which file could not be written, and why.
        DoSetLastError(failure);
        return kStepFailed;
    }
}
