/*
 * Keeps the settings of the XHTML and MHTML exports and the dialog page that edits them. The
 * options object fills in its defaults and chooses the stream layout that belongs to a saved
 * header; the kind given at construction affects only the default destination. The dialog ties its
 * members to option keys in its constructor, adapts its controls to MHTML when it is initialised,
 * and moves values between controls and members in the data exchange.
 */
#include "xhtml_exports/xhtml/xhtml_options.h"

#include "frame/server/module_state.h"
#include "platform/text.h"

namespace
{
constexpr int kXHTMLFileText = 2005;
constexpr int kMHTMLFileText = 2104;
constexpr int kMHTMLCaptionText = 2696;
// The toolbar names have consecutive resource numbers: type 0 loads 2658 and type 4 loads 2662. A
// further type needs the next number as well as a higher count.
constexpr int kFirstToolbarText = 2658;
constexpr int kToolbarTypes = 5;
constexpr int kDialogTemplate = 212;
constexpr int kCheckBoxShift = 14;

enum ControlId
{
    kAllInOneFileBox = 109,
    kAdvancedCSSBox = 154,
    kToolbarList = 155,
    kSeparateCSSBox = 156,
    kCaptionLabel = 159,
    kToolbarLabel = 2673
};

constexpr CStringView kHeaderPrefix = u"***vornik XHTML-Export-Options V1.";

// Has to stand above kLayout, which is built from it, because objects at namespace scope in one
// source are initialised from top to bottom. FindVersion gives one layout for all 1.x headers, so
// a key added here also applies to streams saved earlier.
const CKeyList kSavedKeys{Key::Resolution,   Key::BitsPerPixel,      Key::JPEGQuality,        Key::LayouterPercentaged,
                          Key::AllInOneFile, Key::AdvancedCSS,       Key::SeparateCSS,        Key::CustomCSS,
                          Key::ToolbarType,  Key::ChartAlphaSupport, Key::FullWidthTableLines};

const CStreamLayout kLayout{
    .versions = {{u"***vornik XHTML-Export-Options V1.1***", kSavedKeys, kSavedKeys}},
    // The original-address switch is traced with the rest, but not kept.
    .tracedOnStore = {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::LayouterPercentaged, Key::AllInOneFile,
                      Key::AdvancedCSS, Key::SeparateCSS, Key::CustomCSS, Key::ToolbarType, Key::ChartAlphaSupport,
                      Key::OriginalImageURLs, Key::FullWidthTableLines},
};
} // namespace

CXHTMLExportOptions::CXHTMLExportOptions(CRvxExporter& owner, XHTMLKind kind)
    : CRvExportOptions(owner, kLayout), m_kind(kind)
{
}

// The comparison stops after the major number, so 1.0 and 1.1 are both accepted, while a header
// with another beginning gives null. The pointer leads into kLayout, which lives until the program
// ends.
const CStreamVersion* CXHTMLExportOptions::FindVersion(CStringView header) const
{
    // Every 1.x stream holds the same values.
    return header.starts_with(kHeaderPrefix) ? &kLayout.versions.front() : nullptr;
}

// Reads m_kind, which is initialised after the base class, so these defaults cannot be filled in
// from the base constructor.
void CXHTMLExportOptions::SetOwnDefaults()
{
    SetPictureDefaults(96);
    SetOptions({Key::VerbosityRectangle, Key::VerbosityBarcode, Key::VerbosityDrawing, Key::VerbosityEllipse,
                Key::VerbosityLine, Key::VerbosityText},
               u"1");
    SetOptions({
        {u"Verbosity.Text.Frames", u"0"},   {Key::VerbosityRTF, u"1"},
        {u"Verbosity.RTF.Frames", u"0"},    {Key::VerbosityTable, u"1"},
        {Key::VerbosityTableCell, u"1"},    {Key::VerbosityTableFrames, u"3"},
        {Key::VerbosityRVXObject, u"1"},    {Key::VerbosityHTMLObject, u"2"},
        {u"Picture.32BitPNGSupport", u"1"}, {Key::XHTMLTitle, u""},
        {Key::AllInOneFile, u"1"},          {Key::AdvancedCSS, u"1"},
        {Key::SeparateCSS, u"0"},           {Key::CustomCSS, u""},
        {Key::ToolbarType, u"1"},           {Key::PageStyling, u"1"},
        {Key::ChartAlphaSupport, u"1"},     {Key::OriginalImageURLs, u"0"},
        {Key::FullWidthTableLines, u"0"},   {Key::LayouterPercentaged, u"0"},
    });
    SetDestinationDefaults(LoadResourceText(m_kind == XHTMLKind::MHTML ? kMHTMLFileText : kXHTMLFileText));
}

CXHTMLDlgOptions::CXHTMLDlgOptions(XHTMLKind kind, HWND parent)
    : CPictureOptionsDialog(kDialogTemplate, u"IDD_HTMLOPTIONS_JPEG", parent), m_bMHTML(kind == XHTMLKind::MHTML)
{
    Bind(Key::AllInOneFile, m_bAllInOneFile);
    Bind(Key::AdvancedCSS, m_bAdvancedCSS);
    Bind(Key::SeparateCSS, m_bSeparateCSS);
    Bind(Key::ToolbarType, m_nToolbarType);
}

void CXHTMLDlgOptions::OnInitDialog()
{
    CControl& toolbars = Item(kToolbarList);
    for (int type = 0; type < kToolbarTypes; ++type)
        toolbars.items.push_back(LoadResourceText(kFirstToolbarText + type));
    if (m_bMHTML)
    {
        // One file with everything in it: no page files, no toolbar, and the style sheet inside.
        for (const int id : {kAllInOneFileBox, kToolbarLabel, kToolbarList})
            Item(id).visible = false;
        for (const int id : {kAdvancedCSSBox, kSeparateCSSBox})
        {
            Item(id).rect.top -= kCheckBoxShift;
            Item(id).rect.bottom -= kCheckBoxShift;
        }
        Item(kSeparateCSSBox).enabled = false;
        ReplaceAll(Item(kCaptionLabel).text, u"XHTML/CSS", LoadResourceText(kMHTMLCaptionText));
        // This is a copy, unlike the label's text above, so the replacement shows only once
        // SetTitle hands it back.
        CString title = GetTitle();
        ReplaceAll(title, u"XHTML/CSS", LoadResourceText(kMHTMLCaptionText));
        SetTitle(std::move(title));
    }
    // Comes last so that the base class meets the filled toolbar list and the controls already
    // adapted to MHTML.
    CPictureOptionsDialog::OnInitDialog();
}

void CXHTMLDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    CPictureOptionsDialog::DoDataExchange(exchange);
    exchange.Check(kAllInOneFileBox, m_bAllInOneFile);
    exchange.Check(kAdvancedCSSBox, m_bAdvancedCSS);
    exchange.Check(kSeparateCSSBox, m_bSeparateCSS);
    exchange.Index(kToolbarList, m_nToolbarType);
    // Has to follow the exchange of the list index, which would otherwise write the hidden list's
    // selection over the zero.
    if (exchange.IsSaving() && m_bMHTML)
        m_nToolbarType = 0;
}
