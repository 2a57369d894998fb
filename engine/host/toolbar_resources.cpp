/*
 * Writes the files of a page toolbar from a table built into the program. WriteNamedResources
 * picks entries by name, and only then calls an entry's function to copy a script, fill in a style
 * sheet or encode a drawing as PNG. The scripts build on one another: the page script creates the
 * toolbar, which makes its nodes through the common helper, so all three must be loaded before
 * doOnLoad runs.
 */
#include "engine/host/toolbar_resources.h"

#include "components/metafile/png_writer.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <regex>

namespace
{
// A small toolbar of our own: a widget, the page-turning buttons, and a skin per colour scheme.
constexpr std::string_view kCommonScript = R"(// Helpers of the page toolbar.
var ravora = {
  element: function (tag, className, parent) {
    var node = document.createElement(tag);
    node.className = className;
    if (parent) parent.appendChild(node);
    return node;
  }
};
)";

// The scheme becomes a second class on the bar. The style sheets made by MakeSkin do not select by
// it, so the colours depend on which sheet the page loads. A button whose action is null does
// nothing when clicked.
constexpr std::string_view kToolbarScript = R"(// A bar of picture buttons and one text field.
function RavoraToolbar(parent, scheme) {
  this.bar = ravora.element('div', 'ravoraToolbar ' + scheme, parent);
}
RavoraToolbar.prototype.addButton = function (picture, title, action) {
  var button = ravora.element('button', 'ravoraButton', this.bar);
  button.type = 'button';
  button.title = title;
  var image = ravora.element('img', '', button);
  image.src = picture;
  image.alt = title;
  button.onclick = action;
  return button;
};
RavoraToolbar.prototype.addText = function () {
  return ravora.element('span', 'ravoraText', this.bar);
};
)";

// The page must provide elements named page1, page2 and so on, and one named toolbarObj; without
// the latter no bar is built. The picture paths start with codebase/, so the resources have to lie
// in a folder that the page reaches by that name. showPage clamps its argument, so the buttons
// need no checks: of 5 pages, 0 shows page 1 and 6 shows page 5. Scrolling by hand does not change
// currentPage.
constexpr std::string_view kPageScript =
    R"(// Turns the pages of an exported report. The page sets totalpages and scheme.
var currentPage = 1;
var pageField = null;
function showPage(page) {
  currentPage = Math.max(1, Math.min(totalpages, page));
  var target = document.getElementById('page' + currentPage);
  if (target) target.scrollIntoView();
  if (pageField) pageField.textContent = currentPage + ' / ' + totalpages;
}
function doOnLoad() {
  var holder = document.getElementById('toolbarObj');
  if (!holder) return;
  var bar = new RavoraToolbar(holder, scheme);
  bar.addButton('codebase/imgs/fp.png', 'First page', function () { showPage(1); });
  bar.addButton('codebase/imgs/prev.png', 'Previous page', function () { showPage(currentPage - 1); });
  pageField = bar.addText();
  bar.addButton('codebase/imgs/next.png', 'Next page', function () { showPage(currentPage + 1); });
  bar.addButton('codebase/imgs/lp.png', 'Last page', function () { showPage(totalpages); });
  bar.addButton('codebase/imgs/s.png', 'Separator', null).disabled = true;
  bar.addButton('codebase/imgs/p.png', 'Print', function () { window.print(); });
  showPage(1);
}
)";

// The border colour serves twice, for the line below the bar and for the frame of the button under
// the mouse. The button has a transparent border at other times, so that its size does not change
// when the frame appears.
std::string MakeSkin(std::string_view background, std::string_view border, std::string_view text)
{
    return ".ravoraToolbar{display:flex;align-items:center;gap:2px;height:7mm;padding:0 4px;background:" +
           std::string(background) + ";border-bottom:1px solid " + std::string(border) +
           ";font:12px sans-serif;color:" + std::string(text) +
           ";}\n.ravoraButton{border:1px solid transparent;background:none;padding:2px;cursor:pointer;}\n"
           ".ravoraButton:hover{border-color:" +
           std::string(border) + ";}\n.ravoraText{padding:0 8px;}\n";
}

// 16 by 16: "#" ink, anything else transparent.
using CPicture = std::array<std::string_view, 16>;

// clang-format off
constexpr CPicture kFirstPage = {
    "                ", "                ", "   ##      ##   ", "   ##     ###   ", "   ##    ####   ",
    "   ##   #####   ", "   ##  ######   ", "   ## #######   ", "   ## #######   ", "   ##  ######   ",
    "   ##   #####   ", "   ##    ####   ", "   ##     ###   ", "   ##      ##   ", "                ",
    "                "};
constexpr CPicture kPrevious = {
    "                ", "                ", "         ##     ", "        ###     ", "       ####     ",
    "      #####     ", "     ######     ", "    #######     ", "    #######     ", "     ######     ",
    "      #####     ", "       ####     ", "        ###     ", "         ##     ", "                ",
    "                "};
constexpr CPicture kNext = {
    "                ", "                ", "     ##         ", "     ###        ", "     ####       ",
    "     #####      ", "     ######     ", "     #######    ", "     #######    ", "     ######     ",
    "     #####      ", "     ####       ", "     ###        ", "     ##         ", "                ",
    "                "};
constexpr CPicture kLastPage = {
    "                ", "                ", "   ##      ##   ", "   ###     ##   ", "   ####    ##   ",
    "   #####   ##   ", "   ######  ##   ", "   ####### ##   ", "   ####### ##   ", "   ######  ##   ",
    "   #####   ##   ", "   ####    ##   ", "   ###     ##   ", "   ##      ##   ", "                ",
    "                "};
constexpr CPicture kPrint = {
    "                ", "    ########    ", "    #      #    ", "    #      #    ", "  ############  ",
    " #            # ", " #            # ", " #         ## # ", " #            # ", " ############## ",
    "   #        #   ", "   #        #   ", "   #        #   ", "   ##########   ", "                ",
    "                "};
constexpr CPicture kSeparator = {
    "                ", "       #        ", "       #        ", "       #        ", "       #        ",
    "       #        ", "       #        ", "       #        ", "       #        ", "       #        ",
    "       #        ", "       #        ", "       #        ", "       #        ", "       #        ",
    "                "};
// clang-format on

/// A grey and transparent PNG picture.
std::string EncodePicture(const CPicture& picture)
{
    // Opaque dark grey: the top byte is the alpha, and a pixel of 0 is fully transparent.
    constexpr std::uint32_t kInk = 0xFF404040;
    // The size is fixed here, but the pixels are counted out from the rows. The array type ensures
    // 16 rows, not their length: a row of 15 characters would shift all later pixels by one and
    // leave 255 instead of 256.
    CMetaImage image{.width = 16, .height = 16};
    for (const std::string_view row : picture)
        for (const char pixel : row)
            image.pixels.push_back(pixel == '#' ? kInk : 0);
    const CByteArray png = WritePng(image);
    return std::string(AsChars(png));
}

// The name is what a pattern selects; the file's path is independent of it.
struct CNamedResource
{
    std::string_view name;
    std::string_view file; ///< below the folder
    // Called for a selected resource only, so a drawing is not encoded unless it is written.
    std::function<std::string()> content;
};

const std::vector<CNamedResource>& GetResources()
{
    // Copies the view, not the text, which must therefore last as long as the table; the scripts
    // are constants.
    const auto text = [](std::string_view content) { return [content] { return std::string(content); }; };
    // Keeps a reference to the drawing. That holds for the constants above, but a temporary
    // drawing would be gone when the function is called.
    const auto picture = [](const CPicture& drawing) { return [&drawing] { return EncodePicture(drawing); }; };
    const auto skin = [](std::string_view background, std::string_view border, std::string_view ink)
    { return [=] { return MakeSkin(background, border, ink); }; };
    // Built at the first call and then kept. Its order is also the order in which files are
    // written and listed.
    static const std::vector<CNamedResource> resources{
        {"DHTMLXToolbar.Common.1", "dhtmlxcommon.js", text(kCommonScript)},
        {"DHTMLXToolbar.Common.2", "dhtmlxtoolbar.js", text(kToolbarScript)},
        {"DHTMLXToolbar.Common.3", "toolbar.js", text(kPageScript)},
        {"DHTMLXToolbar.Common.4", "imgs/fp.png", picture(kFirstPage)},
        {"DHTMLXToolbar.Common.5", "imgs/prev.png", picture(kPrevious)},
        {"DHTMLXToolbar.Common.6", "imgs/next.png", picture(kNext)},
        {"DHTMLXToolbar.Common.7", "imgs/lp.png", picture(kLastPage)},
        {"DHTMLXToolbar.Common.8", "imgs/p.png", picture(kPrint)},
        {"DHTMLXToolbar.Common.9", "imgs/s.png", picture(kSeparator)},
        {"DHTMLXToolbar.SkyBlue.1", "skins/dhtmlxtoolbar_dhx_skyblue.css", skin("#dbe8f7", "#a4bed4", "#1b3c5e")},
        {"DHTMLXToolbar.Blue.1", "skins/dhtmlxtoolbar_dhx_blue.css", skin("#c9d9f2", "#6d8fc4", "#15325f")},
        {"DHTMLXToolbar.Black.1", "skins/dhtmlxtoolbar_dhx_black.css", skin("#2f2f2f", "#111111", "#eeeeee")},
        {"DHTMLXToolbar.Web.1", "skins/dhtmlxtoolbar_dhx_web.css", skin("#f5f5f5", "#c8c8c8", "#333333")},
    };
    return resources;
}
} // namespace

CStringList WriteNamedResources(CStringView pattern, CStringView folder)
{
    // A malformed pattern throws std::regex_error here, before any file is written.
    const std::regex expression(ToUtf8(pattern), std::regex::ECMAScript);
    CStringList written;
    for (const CNamedResource& resource : GetResources())
    {
        // The whole name must match: "DHTMLXToolbar" alone selects nothing, while
        // "DHTMLXToolbar\.Common\..*" selects the nine common resources.
        if (!std::regex_match(resource.name.begin(), resource.name.end(), expression))
            continue;
        CString path = WithTrailingSeparator(folder) + FromUtf8(resource.file);
        // Taken from the full path, so that the subfolders imgs and skins are created too. When
        // nothing matches, no folder is created.
        CreateFolder(GetFolderFromPath(path));
        // Needs a name of its own, because AsBytes only refers to the text while it is written.
        const std::string content = resource.content();
        WriteWholeFile(path, {AsBytes(content)});
        written.push_back(std::move(path));
    }
    return written;
}
