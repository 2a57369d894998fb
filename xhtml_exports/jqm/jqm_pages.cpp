/*
 * Writes a collected list as a complete jQuery Mobile page. CJQMList::Write opens the file;
 * WriteHead puts out everything up to the start of the body, and WriteList adds the page frame,
 * the header bar and the opening list tag. The items follow, and Write itself closes what
 * WriteList left open, so the order of these steps is fixed. Title, themes and switches are read
 * from the exporter's options at the time of writing.
 */
#include "xhtml_exports/jqm/jqm_pages.h"

#include "html_export/markup/html_escaping.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "xhtml_exports/jqm/jqm_exporter.h"

namespace
{
/// A table that the engine makes for objects outside any table has no name worth showing.
constexpr CStringView kStaticTable = u"RVStaticTable";

struct CContentNetwork
{
    CStringView styleSheet, jQuery, jQueryMobile;
};

constexpr CContentNetwork kJQueryNetwork{u"https://code.jquery.com/mobile/1.4.5/jquery.mobile-1.4.5.min.css",
                                         u"https://code.jquery.com/jquery-1.12.4.min.js",
                                         u"https://code.jquery.com/mobile/1.4.5/jquery.mobile-1.4.5.min.js"};
constexpr CContentNetwork kMicrosoftNetwork{
    u"https://ajax.aspnetcdn.com/ajax/jquery.mobile/1.4.5/jquery.mobile-1.4.5.css",
    u"https://ajax.aspnetcdn.com/ajax/jQuery/jquery-1.12.4.min.js",
    u"https://ajax.aspnetcdn.com/ajax/jquery.mobile/1.4.5/jquery.mobile-1.4.5.min.js"};

// The class names must match those that the Write methods of the cells and items put into the
// markup.
constexpr CStringView kCompactRules[] = {
    u".vrnk-img{max-height:80px; !important;max-width:80px; !important;margin-right: 10px !important;"
    u"margin-bottom: 2px !important;position:static !important;float: none !important;}",
    u".vrnk-li{padding-left: 6px !important;}",
    u".vrnk-alink{padding-left: 0px !important;}",
};

// Hovering over a vrnk-img picture adds a ModalBGPic layer that shows the same file larger, and a
// click on that picture removes the layer. The handlers are attached again on pageshow, because
// jQuery Mobile can bring in pages after the document is ready. The ids must match the style rules
// in WriteHead.
constexpr CStringView kZoomScript =
    u"function AddHover() {$('.vrnk-img').hover(function(event){$('#ModalBGPic').remove();"
    u"var x = $(this).attr(\"src\");var layer = '<div id=\"ModalBGPic\"><img id=\"zoomimg\" src=\"' + x + '\"/></div>';"
    u"$('body').append(layer);$('#xbase').hide();$('#zoomimg').click(function(event){event.stopPropagation();"
    u"$('#xbase').show();$('#ModalBGPic').remove();});event.preventDefault();}, function(event) { "
    u"event.preventDefault() });}$(document).ready(function(){AddHover();$(document).on('pageshow', "
    u"'[data-role=page]', function (){AddHover();});});";

void WriteUTF8Line(CArchive& file, CStringView text)
{
    WriteUTF8(file, text);
    file.Write(std::string_view("\r\n"));
}

CString TableName(const CString& tableId)
{
    return tableId == kStaticTable ? CString() : tableId;
}

/// A theme is a letter from a to e; a value without any of them is none.
CString ThemeOf(const CRvExportOptions& options, CStringView key, CStringView fallback)
{
    // The letter may stand anywhere and the whole value is returned, so WriteList escapes it
    // before use. An empty value or "xyz" yields the fallback.
    const CString theme = options.GetOption(key);
    return theme.find_first_of(u"abcde") == CString::npos ? CString(fallback) : theme;
}
} // namespace

CString CJQMCellItem::Write() const
{
    // ReadCell has already escaped text and supplied fragments as markup, so both go out
    // unchanged; escaping again would show the entities to the reader.
    if (kind != Kind::Picture)
        return Format(u"<p>%s</p>", text);
    // The file name is enough, because picture and page lie in the same folder.
    const CString name = EscapeAttribute(GetFileNameFromPath(text));
    return Format(u"<img class=\"vrnk-img\" src=\"%s\" alt=\"%s\"/>", name, name);
}

void CJQMListItem::Write(CArchive& file, const CExportTypeJQM& exporter) const
{
    const bool divider = lineType != LineType::Body && exporter.Options().IsOn(Key::JQMUseDividerLines);
    WriteUTF8Line(file, divider ? u"<li class=\"vrnk-li\" data-role=\"list-divider\">" : u"<li class=\"vrnk-li\">");
    // The anchor opens before the cells and closes after them, so the whole item leads to the
    // nested page.
    if (!linkTarget.empty())
        WriteUTF8Line(file,
                      Format(u"<a class=\"vrnk-alink\" rel=\"external\" href=\"%s\">", EscapeAttribute(linkTarget)));
    CString cellMarkup;
    for (const CJQMCellItem& cell : cells)
        cellMarkup += cell.Write();
    WriteUTF8Line(file, cellMarkup);
    if (!linkTarget.empty())
        WriteUTF8Line(file, u"</a>");
    WriteUTF8Line(file, u"</li>");
}

CJQMListItem& CJQMList::AddItem(int lineType)
{
    // The reference holds until the next AddItem, which may move the vector's items; OnTableLine
    // therefore fills the item at once.
    return m_items.emplace_back(CJQMListItem{.lineType = lineType});
}

void CJQMList::Write(CExportTypeJQM& exporter, const CString& folder) const
{
    const CString path = folder + m_sFileName;
    CArchive file(path, CFile::Mode::Replace);
    // The path is registered after the file is opened, so an exception from opening adds no result
    // file.
    exporter.AddResultFile(path);
    WriteHead(file, exporter);
    WriteList(file, exporter);
    for (const CJQMListItem& item : m_items)
        item.Write(file, exporter);
    // From here on the list, the content block and the page block that WriteList opened are
    // closed.
    WriteUTF8Line(file, u"</ul>");
    WriteUTF8Line(file, u"</div>");
    WriteUTF8Line(file, u"</div>");
    WriteUTF8Line(file, u"</body>\r\n</html>");
    file.Close();
}

void CJQMList::WriteHead(CArchive& file, const CExportTypeJQM& exporter) const
{
    const CRvExportOptions& options = exporter.Options();
    const CString title = options.GetOption(Key::JQMTitle);
    // A network name other than Microsoft, an empty one included, leads to the jQuery addresses.
    const CContentNetwork& network =
        EqualsNoCase(options.GetOption(Key::JQMCDN), u"Microsoft") ? kMicrosoftNetwork : kJQueryNetwork;

    for (const CStringView line : {u"<!DOCTYPE html>", u"<html>", u"<head>"})
        WriteUTF8Line(file, line);
    // Without a title option the table's id stands in, which is empty for the static table.
    WriteUTF8Line(file,
                  Format(u"<title>%s</title>", exporter.EscapeTitle(title.empty() ? TableName(m_sTableId) : title)));
    WriteUTF8Line(file, u"<meta charset=\"utf-8\">");
    if (options.IsOn(Key::JQMSetEdgeHeaderTag))
        WriteUTF8Line(file, u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />");
    WriteUTF8Line(file, u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    WriteUTF8Line(file, Concat({u"<link rel=\"stylesheet\" href=\"", network.styleSheet, u"\" />"}));
    WriteUTF8Line(file, Concat({u"<script src=\"", network.jQuery, u"\"></script>"}));
    // jQuery Mobile fires mobileinit while it loads. The handler therefore has to come after
    // jQuery, which it uses, and before the jQuery Mobile script, or it would miss the event.
    WriteUTF8Line(file, u"<script>$(document).bind('mobileinit', function(){$.mobile.pushStateEnabled = false;});"
                        u"</script>");
    WriteUTF8Line(file, Concat({u"<script src=\"", network.jQueryMobile, u"\"></script>"}));
    WriteUTF8Line(file, u"<style type=\"text/css\">");
    if (options.IsExactly(Key::JQMColumnMode, u"0"))
        for (const CStringView rule : kCompactRules)
            WriteUTF8Line(file, rule);
    WriteUTF8Line(file, u"#ModalBGPic{background-image: none;background-position: center center;"
                        u"background-repeat:no-repeat;width:100%;height:100%;background-color:#333333;"
                        u"position:absolute;top:0;left:0;z-index:69998;margin:0 auto;margin-left:auto;"
                        u"margin-right:auto;text-align:center;}");
    WriteUTF8Line(file, u"#zoomimg{z-index:69999;max-width:100%;max-height:100%;}");
    if (options.IsExactly(Key::JQMBreakLines, u"1"))
        WriteUTF8Line(file, u".ui-li-desc{white-space:normal;}");
    WriteUTF8Line(file, u"</style>");
    WriteUTF8Line(file, u"<script type=\"text/javascript\">");
    WriteUTF8Line(file, kZoomScript);
    // The zoom script hides and shows the xbase element, which is written empty at the start of
    // the body.
    for (const CStringView line : {u"</script>", u"</head>", u"<body>", u"<div id='xbase'></div>"})
        WriteUTF8Line(file, line);
}

void CJQMList::WriteList(CArchive& file, const CExportTypeJQM& exporter) const
{
    const CRvExportOptions& options = exporter.Options();
    const CString baseTheme = ThemeOf(options, Key::JQMBaseTheme, u"d");
    const CString headerTheme = ThemeOf(options, Key::JQMHeaderTheme, u"a");
    const CString dividerTheme = ThemeOf(options, Key::JQMDividerTheme, u"b");

    WriteUTF8Line(file, Format(u"<div data-role=\"page\" data-theme=\"%s\">", EscapeAttribute(baseTheme)));
    WriteUTF8Line(file, Format(u"<div data-role=\"header\" data-position=\"fixed\" data-theme=\"%s\" >",
                               EscapeAttribute(headerTheme)));
    // Two buttons appear on nested pages only: this one returns to the previous page, and the one
    // after the heading goes to the main page.
    if (m_bNested)
        WriteUTF8Line(file, u"<a href=\"\" data-icon=\"back\" data-iconpos=\"notext\" data-direction=\"reverse\" "
                            u"data-rel=\"back\"></a>");
    // The id of a nested table contains ">", as in "A>B", so it has to be escaped.
    WriteUTF8Line(file, Format(u"<h1>%s</h1>", exporter.EscapeHtml(TableName(m_sTableId))));
    if (m_bNested)
        WriteUTF8Line(file, Format(u"<a href=\"%s\" data-icon=\"home\" data-iconpos=\"notext\" class=\"ui-btn-right\" "
                                   u"data-direction=\"reverse\"></a>",
                                   ToFileAddress(GetFileNameFromPath(options.GetOption(Key::File)))));
    WriteUTF8Line(file, u"</div>");
    WriteUTF8Line(file, u"<div data-role=\"content\">");
    // The divider theme concerns the items that CJQMListItem::Write marks as list dividers.
    WriteUTF8Line(file, Format(u"<ul data-role=\"listview\" data-theme=\"%s\" data-divider-theme=\"%s\" %s >",
                               EscapeAttribute(baseTheme), EscapeAttribute(dividerTheme),
                               options.IsOn(Key::JQMListDataFilter) ? u"data-filter=\"true\"" : u""));
}
