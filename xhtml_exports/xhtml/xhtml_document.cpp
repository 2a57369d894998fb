#include "xhtml_exports/xhtml/xhtml_document.h"

#include "api/host_interface.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/markup/text_codes.h"
#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/xml_text.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

namespace
{
constexpr CStringView kRulesMarker = u" CSS_PLACEHOLDER ";
constexpr CStringView kPageCountLine = u"<script type=\"text/javascript\"> var totalpages = %%TOTALPAGES%%; </script>";
constexpr std::size_t kCopyBlock = std::size_t{64} * 1024;

/// A document that stays below this size is finished in memory, without a second pass over its file.
constexpr std::size_t kHeldBytes = std::size_t{4} * 1024 * 1024;

struct CToolbarScheme
{
    CStringView scheme, skin, resources;
};

constexpr CToolbarScheme kToolbarSchemes[] = {
    {u"dhx_skyblue", u"dhtmlxtoolbar_dhx_skyblue", u"^DHTMLXToolbar(?:\\.SkyBlue)?\\.\\d+$"},
    {u"dhx_blue", u"dhtmlxtoolbar_dhx_blue", u"^DHTMLXToolbar(?:\\.Blue)?\\.\\d+$"},
    {u"dhx_black", u"dhtmlxtoolbar_dhx_black", u"^DHTMLXToolbar(?:\\.Black)?\\.\\d+$"},
    {u"dhx_web", u"dhtmlxtoolbar_dhx_web", u"^DHTMLXToolbar(?:\\.Web)?\\.\\d+$"},
};

/// The rules that every page of the family relies on, whatever its objects: collapsed table borders, the page
/// separators' margins and the rotation classes of table cells.
constexpr CStringView kFixedRules =
    u"table{border-collapse:collapse;}hr{position:relative;margin:0px}@media screen{hr{margin:10px;}"
    u"#toolbar{height:7mm;}}.rotationBase{ display: inline-block; white-space: nowrap; }"
    u".rotation90Degree{transform: translate(0,100%) rotate(-90deg); transform-origin: 0 0;}"
    u".rotation180Degree{transform: rotate(-180deg);}.rotation270Degree{}.vertical-text{ display: inline-block; "
    u"width: 12pt; }.rotation270Degree:after {content: \"\";display: block;margin: 100% 0 -1.05em;}";
constexpr CStringView kStyledBody = u".defaultBody{background-color:#ceddee;}";

constexpr CStringView kCommonToolbarResources = u"^DHTMLXToolbar(?:\\.Common)?\\.\\d+$";

/// The files that the toolbar's script asks for, below the toolbar's folder.
constexpr CStringView kToolbarScript = u"/toolbar.js";
constexpr CStringView kToolbarFiles[] = {u"/imgs/fp.png",   u"/imgs/lp.png", u"/imgs/next.png", u"/imgs/p.png",
                                         u"/imgs/prev.png", u"/imgs/s.png",  kToolbarScript};

const CToolbarScheme* FindScheme(int toolbarType)
{
    return toolbarType >= 1 && toolbarType <= std::ssize(kToolbarSchemes) ? &kToolbarSchemes[toolbarType - 1] : nullptr;
}

/// The page is XML: what the markup holds of report texts, HTML objects and options goes in without the characters
/// that XML has no place for. A surrogate without its partner is written as a replacement character, as everywhere
/// in the family's pages.
bool IsBarredFromPage(char16_t unit)
{
    return !IsXmlCharacter(unit) && !IsHighSurrogate(unit) && !IsLowSurrogate(unit);
}

CString WithoutBarredCharacters(CStringView text)
{
    CString kept(text);
    std::erase_if(kept, IsBarredFromPage);
    return kept;
}

std::string ToPageUtf8(CStringView text)
{
    return std::ranges::none_of(text, IsBarredFromPage) ? ToUtf8(text) : ToUtf8(WithoutBarredCharacters(text));
}

/// The configurator's own rules as the content of a style element that both readers of the page take as it stands:
/// an XML reader sees character data (so "<" and "&" in a selector or a string keep the file well-formed), a browser
/// reading HTML sees the section's delimiters inside CSS comments. A browser reading HTML ends the element at the
/// first "</style", and an XML reader "]]>" ends the section: in CSS either can only stand in a string or a comment,
/// where "<\/" and "]]\>" mean the same, so the rules can never close their element. The characters that the page
/// leaves out go first, so that none of them hides a "</" until the page is written.
CString ToStyleElementText(CStringView css)
{
    CString text = WithoutBarredCharacters(css);
    ReplaceAll(text, u"</", u"<\\/");
    ReplaceAll(text, u"]]>", u"]]\\>");
    return Concat({u"/*<![CDATA[*/", text, u"/*]]>*/"});
}

/// "Export.File" without its extension and without "%d", as the style sheet's name, beside the pages. Only the
/// file's own name changes: a dot or "%d" in the name of a folder stays where it is.
CString MakeCssFileName(CStringView path)
{
    CString name = GetFileNameFromPath(path, false);
    ReplaceAll(name, u"%d", u"");
    return Concat({GetFolderFromPath(path), name, u".css"});
}

/// So that a file that the engine named is not listed again under our name for it.
bool IsListed(const CStringList& results, const CString& path)
{
    return std::ranges::any_of(results, [&](const CString& listed) { return IsSamePath(listed, path); });
}

void AddResultOnce(CStringList& results, const CString& path)
{
    if (!IsListed(results, path))
        results.push_back(path);
}

/// Copies `count` bytes, or everything that is left when `count` is negative.
void CopyBytes(CFile& from, CArchive& to, std::int64_t count)
{
    std::string buffer(kCopyBlock, '\0');
    while (count != 0)
    {
        const std::size_t wanted = count < 0 ? kCopyBlock : std::min<std::size_t>(kCopyBlock, count);
        const std::size_t read = from.Read(buffer.data(), wanted);
        if (read == 0)
            break;
        to.Write(std::string_view(buffer.data(), read));
        if (count > 0)
            count -= static_cast<std::int64_t>(read);
    }
}
} // namespace

bool IsSamePath(CStringView first, CStringView second)
{
    return std::ranges::equal(
        first, second, [](char16_t a, char16_t b) { return a == b || (IsPathSeparator(a) && IsPathSeparator(b)); });
}

CXHTMLDocument::CXHTMLDocument(CExportTypeXHTML& exporter, CString fileName, CString title)
    : m_exporter(exporter), m_sTitle(std::move(title)), m_sFileName(std::move(fileName))
{
}

bool CXHTMLDocument::HasToolbar() const
{
    return m_exporter.GetToolbarType() > 0 && !m_exporter.IsMHTML();
}

void CXHTMLDocument::Write(CStringView text)
{
    const std::string bytes = ToPageUtf8(text);
    CArchive& archive = m_archive.value();
    m_nWritten += static_cast<std::int64_t>(bytes.size());
    if (m_bStreaming)
        archive.Write(bytes);
    else if (m_sHeld.append(bytes); m_sHeld.size() > kHeldBytes)
    {
        archive.Write(m_sHeld);
        m_sHeld = {};
        m_bStreaming = true;
    }
}

int CXHTMLDocument::WriteHeader(bool head)
{
    m_archive.reset();
    m_draft.emplace(m_sFileName);
    m_archive.emplace(m_draft->GetPath(), CFile::Mode::Create);
    m_nWritten = 0;
    m_sHeld.clear();
    m_bStreaming = false;
    if (head)
    {
        Write(Format(u"<?xml version=\"1.0\" encoding=\"%s\"?>\n", CExportTypeXHTML::GetCharset()));
        Write(u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \n"
              u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n");
        Write(u"<html xml:lang=\"de\" xmlns=\"http://www.w3.org/1999/xhtml\">\n");
    }
    WriteHead(head);
    if (!head)
        return 0;
    if (HasToolbar())
        Write(u"<body class=\"defaultBody\" onload=\"doOnLoad();\" style=\"margin:0;\">"
              u"<div id=\"toolbar\"><div id=\"toolbarObj\" style=\"position:fixed;z-index:9999;width:100%;\">"
              u"</div></div>");
    else
        Write(u"<body>");
    return 0;
}

void CXHTMLDocument::WriteHead(bool head)
{
    if (head)
    {
        Write(u"<head>\n");
        Write(Format(u"<title>%s</title>\n", EscapeTitle(m_sTitle, GetTextCodes(m_exporter))));
        Write(Format(u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\"/>\n",
                     CExportTypeXHTML::GetCharset()));
        Write(u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge,chrome=1\"/>\r\n");
        Write(Format(u"<meta name=\"GENERATOR\" content=\"%s\"/>", m_exporter.GetGeneratorText()));
    }
    WriteStyleSection(m_exporter.Options().IsExactly(Key::PageStyling, u"1"));
    Write(u"\n<style type=\"text/css\" media=\"print\">#toolbarObj,#toolbar,hr{visibility:hidden !important;} "
          u"a{color:inherit;text-decoration:inherit;}</style>\n");
    if (!m_exporter.GetCustomCSS().empty())
        Write(Concat({u"\n<style type=\"text/css\">", ToStyleElementText(m_exporter.GetCustomCSS()), u"</style>\n"}));
    if (HasToolbar())
        WriteToolbarScripts();
    if (head)
        Write(u"\n</head>\n");
}

void CXHTMLDocument::WriteStyleSection(bool styling)
{
    if (m_exporter.UsesSeparateCSS())
    {
        m_sCSSFileName = MakeCssFileName(m_exporter.GetTargetPath());
        Write(Concat({u"\n<link rel=\"stylesheet\" type=\"text/css\" href=\"",
                      ToFileAddress(GetFileNameFromPath(m_sCSSFileName)), u"\" />\r\n"}));
    }
    else
    {
        Write(Concat({u"\n<style type=\"text/css\">\n", kFixedRules}));
        if (styling)
            Write(kStyledBody);
        Write(u"\r\n");
    }
    m_nRulesMarker = m_nWritten;
    Write(kRulesMarker);
    Write(m_exporter.UsesSeparateCSS() ? u"\r\n" : u"\r\n\r\n</style>");
}

void CXHTMLDocument::WriteToolbarScripts()
{
    const CToolbarScheme* scheme = FindScheme(m_exporter.GetToolbarType());
    Write(u"\n<script type=\"text/javascript\" src=\"codebase/dhtmlxcommon.js\"></script>\n"
          u"\n<script type=\"text/javascript\" src=\"codebase/dhtmlxtoolbar.js\"></script>\n\n");
    m_nPageCountMarker = m_nWritten;
    Write(kPageCountLine);
    Write(Format(u"\n\n<script type=\"text/javascript\"> var scheme = '%s'; </script>\n",
                 scheme ? scheme->scheme : u"%%SCHEME%%"));
    Write(u"\n<script type=\"text/javascript\" src=\"codebase/toolbar.js\"></script>\n");
    if (scheme)
        Write(Format(u"\n<link rel=\"stylesheet\" type=\"text/css\" href=\"codebase/skins/%s.css\"></link>\n",
                     scheme->skin));
}

void CXHTMLDocument::AddHtml(CStringView fragment)
{
    if (!fragment.empty())
        m_listLines.emplace_back(fragment);
}

void CXHTMLDocument::AddCssRule(CStringView selector, CStringView block, bool screen)
{
    (screen ? m_screenRules : m_rules).AddRule(selector, block);
}

std::optional<CString> CXHTMLDocument::AddCssClass(CStringView selector, CStringView block, bool screen)
{
    return (screen ? m_screenRules : m_rules).AddClass(selector, block);
}

void CXHTMLDocument::WritePageSeparator()
{
    ++m_nPageSeparators;
    if (!m_archive)
        return;
    Write(Format(u"<hr id=\"hr%d\" style=\"z-index:%d;border:0;\" />", m_nPageSeparators, m_exporter.NextZIndex()));
}

void CXHTMLDocument::WritePage(double heightMM, double widthMM, int number)
{
    if (!m_archive)
        return;
    if (number == -1)
        number = m_nPageSeparators + 1;
    const CString id = Format(u"page%d", number);
    Write(Format(u"\n<div id=\"%s\" class=\"vrnkScrollableArea\">\n", id));

    const CRvExportOptions& options = m_exporter.Options();
    const bool styling = options.IsExactly(Key::PageStyling, u"1");
    const bool shadow = options.HasOption(Key::PageShadow) ? options.IsExactly(Key::PageShadow, u"1") : styling;
    AddCssRule(u"#" + id,
               Format(u"{position:relative;height:%.1fmm;width:%.1fmm;page-break-after:always;"
                      u"page-break-inside:avoid;text-shadow: none !important; line-height: 1 !important;%s",
                      heightMM, widthMM, styling ? u"background-color:#ffffff;}" : u"}"),
               false);
    AddCssRule(Concat({u"#", id, u" a"}), u"{font-weight: normal !important; color: inherit;}", false);
    AddCssRule(u"#" + id,
               Concat({u"{",
                       shadow ? u"webkit-box-shadow: 0 10px 6px -6px #777;-moz-box-shadow: 0 10px 6px -6px #777;"
                                u"box-shadow: 0 10px 6px -6px #777;"
                              : u"",
                       styling ? u"margin-left:auto;margin-right:auto;" : u"", u"}"}),
               true);
    for (const CString& line : m_listLines)
        Write(line);
    m_listLines.clear();
    Write(u"\n</div>\n");
}

void CXHTMLDocument::RemoveLastPageBreak()
{
    m_rules.RemovePageBreak(Format(u"#page%d", m_nPageSeparators + 1));
}

CString CXHTMLDocument::WriteCss() const
{
    CString text = m_rules.Write();
    if (!m_screenRules.IsEmpty())
        text.append(Concat({u"@media screen{", m_screenRules.Write(), u"}"}));
    return text;
}

void CXHTMLDocument::Close(bool closingTags)
{
    if (!m_archive)
        return;
    if (closingTags)
        Write(u"</body>\n</html>");
    if (m_bStreaming)
    {
        m_archive->Close();
        m_archive.reset();
        RunPostPass();
    }
    else
    {
        // Still in memory: the markers are filled in before the file gets its text.
        std::string text = std::move(m_sHeld);
        m_sHeld = {};
        FillMarkers(text);
        m_archive->Write(text);
        m_archive->Close();
        m_archive.reset();
        m_draft->Commit();
        m_draft.reset();
    }
    if (HasToolbar() && m_exporter.GetHost())
        CollectToolbarFiles();
}

void CXHTMLDocument::RunPostPass()
{
    const std::int64_t pageCountMarker = HasToolbar() ? m_nPageCountMarker : -1;
    const CString draft = m_draft->GetPath();
    if (draft != m_sFileName)
    {
        // The finished copy takes the document's place, as any new file does; an earlier file stays until then.
        CopyWithMarkers(draft, m_sFileName, CFile::Mode::Replace, m_nRulesMarker, pageCountMarker);
        m_draft.reset();
        return;
    }
    // A document that is written in its own place is finished through a copy beside it.
    m_draft.reset();
    const CString copy = m_sFileName + u".temp";
    CopyWithMarkers(m_sFileName, copy, CFile::Mode::Create, m_nRulesMarker, pageCountMarker);
    if (!MoveFile(copy, m_sFileName))
    {
        const int error = GetLastSystemError();
        DeleteFile(copy);
        throw CFileException(error, m_sFileName);
    }
}

std::string CXHTMLDocument::TakeRules()
{
    std::string text;
    // A style sheet of its own is written also without rules: what an earlier export left in it must go.
    if (m_exporter.UsesSeparateCSS())
        WriteSeparateCss();
    else if (!m_rules.IsEmpty())
        text = ToUtf8(WriteCss());
    m_rules.Clear();
    return text;
}

std::string CXHTMLDocument::GetPageCountLine() const
{
    const int pages = m_exporter.IsAllInOneFile() ? m_exporter.GetPageCounter() : 1;
    return ToUtf8(Format(u"<script type=\"text/javascript\"> var totalpages = %d; </script>", pages));
}

void CXHTMLDocument::FillMarkers(std::string& text)
{
    const auto fill = [&](std::int64_t marker, CStringView markerText, const std::string& replacement)
    { text.replace(static_cast<std::size_t>(marker), ToUtf8(markerText).size(), replacement); };
    // The page count stands behind the rules: filled in first, its offset still holds.
    if (HasToolbar() && m_nPageCountMarker >= 0)
        fill(m_nPageCountMarker, kPageCountLine, GetPageCountLine());
    if (m_nRulesMarker >= 0)
        fill(m_nRulesMarker, kRulesMarker, TakeRules());
}

/// The markers stand at offsets that the document itself wrote, so nothing in the report's text or title can be
/// taken for one, and everything else is copied byte for byte.
void CXHTMLDocument::CopyWithMarkers(CStringView sourcePath, CStringView target, CFile::Mode mode,
                                     std::int64_t rulesMarker, std::int64_t pageCountMarker)
{
    CFile source(sourcePath, CFile::Mode::Read);
    CArchive copy(target, mode);
    std::int64_t position = 0;
    const auto copyUpTo = [&](std::int64_t marker, CStringView markerText)
    {
        CopyBytes(source, copy, marker - position);
        const std::int64_t length = static_cast<std::int64_t>(ToUtf8(markerText).size());
        source.Seek(static_cast<std::uint64_t>(marker + length));
        position = marker + length;
    };

    if (rulesMarker >= 0)
    {
        copyUpTo(rulesMarker, kRulesMarker);
        copy.Write(TakeRules());
    }
    if (pageCountMarker >= 0)
    {
        copyUpTo(pageCountMarker, kPageCountLine);
        copy.Write(GetPageCountLine());
    }
    CopyBytes(source, copy, -1);
    copy.Close();
}

void CXHTMLDocument::WriteSeparateCss()
{
    // The files of an export share one style sheet: the first that writes starts it, the others add theirs.
    const bool first = m_exporter.BeginsStyleSheet(m_sCSSFileName) || !FileExists(m_sCSSFileName);
    CArchive sheet(m_sCSSFileName, first ? CFile::Mode::Create : CFile::Mode::Append);
    // The sheet stands in for the head's style section: it begins with the rules that the section would hold.
    if (first)
        sheet.Write(ToUtf8(Concat(
            {kFixedRules, m_exporter.Options().IsExactly(Key::PageStyling, u"1") ? kStyledBody : CStringView()})));
    sheet.Write(ToUtf8(WriteCss()));
    sheet.Close();
    AddResultOnce(m_exporter.GetResultFiles(), m_sCSSFileName);
}

void CXHTMLDocument::CollectToolbarFiles()
{
    const CString folder = m_exporter.GetOptionText(Key::Path) + u"codebase";
    CStringList& results = m_exporter.GetResultFiles();
    // The files of one export's pages are the same: the host writes them for the first page that asks.
    if (IsListed(results, folder + CString(kToolbarScript)))
        return;
    CStringList written;
    const auto askHost = [&](CStringView pattern)
    {
        CComBSTR names;
        m_exporter.GetHost()->WriteResources(CString(pattern).c_str(), folder.c_str(), names.InOut());
        const CString list = names.ToString();
        for (const CStringView name : Split(list, u'\t'))
            if (!name.empty())
                written.emplace_back(name);
    };
    askHost(kCommonToolbarResources);
    if (const CToolbarScheme* scheme = FindScheme(m_exporter.GetToolbarType()))
        askHost(scheme->resources);
    for (const CStringView file : kToolbarFiles)
        written.push_back(folder + CString(file));

    for (const CString& path : written)
        if (FileExists(path))
            AddResultOnce(results, path);
}
