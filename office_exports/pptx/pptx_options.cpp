/*
 * Supplies the default option values of a presentation export and runs the dialog that edits them.
 * The dialog ties its animation member to an option key and shows it as a position in a list whose
 * texts come from the resources.
 */
#include "office_exports/pptx/pptx_options.h"

#include "frame/server/module_state.h"

namespace
{
constexpr int kDefaultFileText = 2694;
constexpr int kDialogTemplate = 215;
constexpr int kAnimationList = 2980;
constexpr int kFirstAnimationText = 2981;
/// The transitions that the list offers: none, then six kinds.
constexpr int kLastAnimation = 6;

const CStreamLayout kLayout{
    .versions = {{u"***vornik POWERPOINT-Export-Options V1.0***",
                  {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::PPTXFontScaling},
                  {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality}}},
    .tracedOnStore = {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality},
};
} // namespace

CPowerPointExportOptions::CPowerPointExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CPowerPointExportOptions::SetOwnDefaults()
{
    // Kept as text and read back as a whole number by the exporter's ReadSettings.
    SetOption(Key::PPTXFontScaling, u"99");
    SetPictureDefaults(300);
    SetVerbosityDefaults();
    SetOptions({{Key::VerbosityNestedTable, u"1"}, {Key::AllInOneFile, u"1"}});
    SetDestinationDefaults(LoadResourceText(kDefaultFileText));
}

CPowerPointDlgOptions::CPowerPointDlgOptions(HWND parent)
    : CPictureOptionsDialog(kDialogTemplate, u"IDD_DOCXJPEG", parent)
{
    Bind(Key::PPTXAnimation, m_nAnimation);
}

void CPowerPointDlgOptions::OnInitDialog()
{
    // The texts go in before the base class sets up the dialog, so that a position can be selected
    // in a filled list.
    Item(kAnimationList).items = LoadResourceTextList(kFirstAnimationText);
    CPictureOptionsDialog::OnInitDialog();
}

void CPowerPointDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    CPictureOptionsDialog::DoDataExchange(exchange);
    // A stored value outside 0 to 6, such as 7 or -1, matches no entry and is shown as 0, none.
    if (!exchange.IsSaving() && (m_nAnimation < 0 || m_nAnimation > kLastAnimation))
        m_nAnimation = 0;
    exchange.Index(kAnimationList, m_nAnimation);
}
