/*
 * Defines the HTML export's settings: their defaults, the two layouts in which they are stored as
 * a stream, and the dialog page that edits them. The header at the start of a stream selects its
 * layout through FindVersion, while the dialog ties each checkbox to an option key by way of a
 * member variable.
 */
#include "html_export/html_options.h"

#include "frame/server/module_state.h"

namespace
{
constexpr int kDefaultFileText = 2005;
constexpr int kDialogTemplate = 204;

// The values must match the ids of the checkboxes in the dialog template.
enum ControlId
{
    kPercentagedBox = 106,
    kAllInOneFileBox = 109,
    kFixedPageHeightBox = 139
};

constexpr CStringView kHeader = u"***vornik HTML-Export-Options V1.1***";
constexpr CStringView kVersion1 = u"***vornik HTML-Export-Options V1.";

const CKeyList kFirstKeys{Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::LayouterPercentaged,
                          Key::AllInOneFile};
const CKeyList kSavedKeys{Key::Resolution,          Key::BitsPerPixel, Key::JPEGQuality,
                          Key::LayouterPercentaged, Key::AllInOneFile, Key::LayouterFixedPageHeight};

// FindVersion picks the versions by index, so their order must not change. The key lists are
// defined above because objects in one source file are initialised in the order of their
// definition.
const CStreamLayout kLayout{
    .versions = {{kHeader, kSavedKeys, kSavedKeys}, {kVersion1, kFirstKeys, kFirstKeys}},
    .tracedOnStore = {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::LayouterPercentaged,
                      Key::LayouterFixedPageHeight, Key::AllInOneFile},
};
} // namespace

CHTMLExportOptions::CHTMLExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

// With these values all pages go into one file, and the layouter writes widths in pixels and keeps
// the page's height.
void CHTMLExportOptions::SetOwnDefaults()
{
    SetPictureDefaults(kHTMLScreenResolution);
    SetVerbosityDefaults();
    SetDestinationDefaults(LoadResourceText(kDefaultFileText));
    SetOptions({
        {Key::VerbosityTableFrames, u"3"},
        {Key::TextFrames, u"0"},
        {Key::RTFFrames, u"0"},
        {Key::VerbosityHTMLObject, u"2"},
        // Only stored: the pages are always written in UTF-8.
        {u"HTML.Charset", u""},
        {u"HTML.Charset.UseISOEncodings", u"0"},
        {Key::HTMLTitle, u""},
        {Key::HTMLFormHeader, u""},
        {Key::HTMLFormFooter, u"</form>"},
        {Key::AllInOneFile, u"1"},
        {Key::LayouterPercentaged, u"0"},
        {Key::LayouterFixedPageHeight, u"1"},
    });
}

const CStreamVersion* CHTMLExportOptions::FindVersion(CStringView header) const
{
    // Compares without the three closing asterisks. This test must come first, because a 1.1
    // header also begins with kVersion1 and would otherwise be taken for the layout with five
    // values.
    if (header.starts_with(kHeader.substr(0, kHeader.size() - 3)))
        return &kLayout.versions[0];
    // Takes any other 1.x header, such as 1.0; a header that fits neither test yields null.
    if (header.starts_with(kVersion1))
        return &kLayout.versions[1];
    return nullptr;
}

CHTMLDlgOptions::CHTMLDlgOptions(HWND parent) : CPictureOptionsDialog(kDialogTemplate, u"IDD_HTMLOPTIONS_JPEG", parent)
{
    Bind(Key::LayouterPercentaged, m_bPercentaged);
    Bind(Key::LayouterFixedPageHeight, m_bFixedPageHeight);
    Bind(Key::AllInOneFile, m_bAllInOneFile);
}

// The base class handles its own controls first; each call here pairs a checkbox with the variable
// bound to its option in the constructor.
void CHTMLDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    CPictureOptionsDialog::DoDataExchange(exchange);
    exchange.Check(kPercentagedBox, m_bPercentaged);
    exchange.Check(kAllInOneFileBox, m_bAllInOneFile);
    exchange.Check(kFixedPageHeightBox, m_bFixedPageHeight);
}
