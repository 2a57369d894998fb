#include "xhtml_exports/html5/html5_exporter.h"

#include "api/engine_interfaces.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "xhtml_exports/html5/html5_table.h"
#include "xhtml_exports/html5/html5_text.h"

namespace
{
const CExporterProfile kHTML5Profile{
    .name = u"HTML5",
    .tracePrefix = u"HTML",
    .descriptionText = 2010,
    .icon = 102,
    .filterText = 2003,
    .filterTextWithZIP = 2009,
    .optionsSwitchedOn = {RVXEXPORT_OPTION_NOHORIZONTALWRAP, RVXEXPORT_OPTION_INVISIBLE_TO_USER,
                          kOptionInteractiveViewer},
};

constexpr CStringView kPicturePrefix = u"HTML5.PicturePrefix";
} // namespace

CExportTypeHTML5::CExportTypeHTML5() : CExportTypeXHTML(XHTMLKind::XHTML, kHTML5Profile)
{
    // Traced until the engine says otherwise.
    m_bDebug = true;
}

CExportTypeHTML5::~CExportTypeHTML5() = default;

bool CExportTypeHTML5::IsUrl(CStringView text)
{
    return Contains(text, u"://");
}

CStringView CExportTypeHTML5::GetPageFilePrefix(int reportType)
{
    switch (reportType)
    {
    case 1:
    case 2:
    case 3:
        return u"r";
    case 4:
        return u"c";
    case 5:
        return u"x";
    default:
        return u"";
    }
}

HRESULT CExportTypeHTML5::OnSetOption(int id, std::intptr_t value)
{
    if (id != RVXEXPORT_OPTION_REPORTTYPE)
        return CExportTypeXHTML::OnSetOption(id, value);
    m_nReportType = static_cast<int>(value);
    return S_OK;
}

int CExportTypeHTML5::OnBeginExporting()
{
    // The main document always holds every page; the page files come on top.
    Options().SetOption(Key::AllInOneFile, u"1");
    m_sPicturePrefix = Options().GetOption(kPicturePrefix);
    const int result = CExportTypeXHTML::OnBeginExporting();
    // The destination dialog's options may have said otherwise; the main document holds every page all the same.
    Options().SetOption(Key::AllInOneFile, u"1");
    return result;
}

/// "Export.Path", the report type's letter with its next number, and the extension of "Export.File".
CString CExportTypeHTML5::MakePageFileName()
{
    const CStringView prefix = GetPageFilePrefix(m_nReportType);
    CString name;
    if (prefix == u"r")
        name = Format(u"%s%d", prefix, NextRFileNumber());
    else if (prefix == u"c")
        name = Format(u"%s%d", prefix, NextCFileNumber());
    else if (prefix == u"x")
        name = Format(u"%s%d", prefix, NextXFileNumber());
    return Concat({Options().GetOption(Key::Path), name, GetFileExtension(Options().GetOption(Key::File))});
}

int CExportTypeHTML5::OnBeginPageExporting(const CPropertyNode& page)
{
    DebugLog(Trace::Enter, u"CExportTypeHTML5::OnBeginPageExporting()");
    const int result = CatchFailures(
        [&]
        {
            // What a failed page left behind.
            m_pPageDocument.reset();
            const CString fileName = MakePageFileName();
            DebugLog(Trace::Plain, u"file=%s", fileName);
            // The viewer asks for the pages by these names, so neither file can take another: the export fails
            // before the page would replace the main file.
            if (IsSamePath(fileName, GetTargetPath()))
                throw CException(Format(u"The viewer's page file %s would replace the export's own file of that "
                                        u"name. Give the export another name.",
                                        GetFileNameFromPath(fileName)));
            m_pPageDocument =
                std::make_unique<CHTML5Document>(*this, StagePageFile(fileName), GetTitle(Key::XHTMLTitle));
            AddResultFile(fileName);
            return CExportTypeXHTML::OnBeginPageExporting(page);
        });
    DebugLog(Trace::Leave, u"->0x%08lx", result);
    return result;
}

int CExportTypeHTML5::OnEndPageExporting(const CPropertyNode& page)
{
    DebugLog(Trace::Enter, u"CExportTypeHTML5:OnEndPageExporting()");
    const int main = CExportTypeXHTML::OnEndPageExporting(page);
    const int own = CatchFailures([this] { return WritePageDocument(); });
    const int result = main == kStepDone ? own : main;
    DebugLog(Trace::Leave, u"->0x%08lx", result);
    return result;
}

/// The page file's div has the id of the page's div in the main document.
int CExportTypeHTML5::WritePageDocument()
{
    if (!m_pPageDocument)
        return kStepDone;
    const double height = static_cast<double>(m_pageInfo.physicalSCM.y) / 1000;
    const double width = static_cast<double>(m_pageInfo.physicalSCM.x) / 1000;
    const int number = (GetDocument() ? GetDocument()->GetPageSeparatorCount() : 0) + 1;
    // A page file that cannot be finished goes unfinished, so that an earlier file of its name stays.
    const std::unique_ptr<CHTML5Document> document = std::move(m_pPageDocument);
    document->WriteHeader(false);
    document->WritePage(height, width, number);
    document->Close(false);
    const CString fileName = GetPageFileTarget(document->GetFileName());
    if (m_pProgress)
        m_pProgress->ReportPageFile(0, number, fileName.c_str());
    return kStepDone;
}

void CExportTypeHTML5::AddHtml(CStringView fragment)
{
    CExportTypeXHTML::AddHtml(fragment);
    if (m_pPageDocument)
        m_pPageDocument->AddHtml(fragment);
}

void CExportTypeHTML5::AddCssRule(CStringView selector, CStringView block, bool screen)
{
    CExportTypeXHTML::AddCssRule(selector, block, screen);
    if (m_pPageDocument)
        m_pPageDocument->AddCssRule(selector, block, screen);
}

/// The markup carries the class that the main document answers, so the page file holds the rule under that name.
std::optional<CString> CExportTypeHTML5::AddCssClass(CStringView selector, CStringView block, bool screen)
{
    std::optional<CString> reused = CExportTypeXHTML::AddCssClass(selector, block, screen);
    if (m_pPageDocument)
    {
        if (reused)
            m_pPageDocument->AddCssRule(*reused, block, screen);
        else
            m_pPageDocument->AddCssClass(selector, block, screen);
    }
    return reused;
}

CString CExportTypeHTML5::WritePicture(CStringView wrapperFormat, CStringView id, CStringView source,
                                       CStringView alternative, double widthMM, double heightMM, bool pixels,
                                       const CPropertyNode& picture)
{
    const CString address =
        UsesOriginalImageURLs() && IsUrl(source) ? CString(source) : Concat({m_sPicturePrefix, source});
    return CExportTypeXHTML::WritePicture(wrapperFormat, id, address, alternative, widthMM, heightMM, pixels, picture);
}

std::unique_ptr<CXHTMLRvObject> CExportTypeHTML5::CreateRvObject(const CPropertyNode& node)
{
    return CreateTraced(u"CExportTypeHTML5::CreateRvObject()", node);
}

/// Texts and tables with the viewer's links; everything else as in XHTML.
std::unique_ptr<CXHTMLRvObject> CExportTypeHTML5::Wrap(const CPropertyNode& node, int type, CStringView subtype,
                                                       int delivery)
{
    if (type == ObjectType::Text && Delivery::ContentOf(delivery) == Delivery::AsText)
    {
        auto text = std::make_unique<CHTML5RvText>(*this, node);
        text->ReadParagraphs();
        return text;
    }
    if (type == ObjectType::Table || (type == ObjectType::Extension && subtype == Subtype::Crosstab))
    {
        auto table = std::make_unique<CHTML5Table>(*this, node);
        table->ReadLines();
        return table;
    }
    return CExportTypeXHTML::Wrap(node, type, subtype, delivery);
}
