/*
 * Keeps the RTF export's settings and lets the user edit them in a dialog. The options class
 * supplies the defaults, the layouts of the saved stream and the delivery code for the chosen
 * picture format. The dialog binds its members to option keys, and its format list governs the
 * list of colour depths: each command from the format list fills the depths anew.
 */
#include "office_exports/rtf/rtf_options.h"

#include "api/report_objects.h"
#include "frame/dialogs/picture_controls.h"
#include "frame/server/module_state.h"
#include "platform/text.h"

namespace
{
constexpr int kDialogTemplate = 205;
constexpr int kPictureFormatList = 116;
constexpr int kPositionedFramesBox = 133;
constexpr int kJPEGText = 2403, kPNGText = 2407;
constexpr int kJPEGItem = 0, kPNGItem = 1;
constexpr int kHighestResolution = 1200;
constexpr int kFullColor = 24;
constexpr int kJPEGDepths[] = {1, 4, 8, kFullColor};
constexpr int kPNGDepths[] = {32};

const CKeyList kSavedKeys{Key::Resolution, Key::BitsPerPixel, Key::UsePosFrame, Key::PictureFormat};

// Each header names the keys of its version. V1.1 carries no picture format, and V1.0 no choice of
// positioned frames either.
const CStreamLayout kLayout{
    .versions =
        {
            {u"***vornik RTF-Export-Options V2.0***", kSavedKeys},
            {u"***vornik RTF-Export-Options V1.1***", {Key::Resolution, Key::BitsPerPixel, Key::UsePosFrame}},
            {u"***vornik RTF-Export-Options V1.0***", {Key::Resolution, Key::BitsPerPixel}},
        },
    .tracedOnStore = kSavedKeys,
    .tracesHeaderOnLoad = false,
    .storeFailsSilently = true,
};
} // namespace

CRTFExportOptions::CRTFExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CRTFExportOptions::SetOwnDefaults()
{
    SetOptions(
        {{Key::Resolution, u"96"}, {Key::BitsPerPixel, u"24"}, {Key::PictureFormat, u"JPG"}, {Key::UsePosFrame, u"0"}});
    SetOptions({Key::VerbosityRectangle, Key::VerbosityBarcode, Key::VerbosityDrawing, Key::VerbosityText,
                Key::VerbosityRTF, Key::VerbosityTable, Key::VerbosityNestedTable, Key::VerbosityRVXObject},
               u"1");
    SetOptions(CKeyList{Key::VerbosityEllipse, Key::VerbosityLine}, u"2");
    SetDestinationDefaults(u"export.rtf");
}

int CRTFExportOptions::GetPictureCode() const
{
    // Case is levelled since the dialog stores PNG in capitals. A format that matches none of the
    // names counts as a bitmap.
    const CString format = ToLower(GetOption(Key::PictureFormat));
    if (format == u"wmf")
        return Delivery::WindowsMetafile;
    if (format == u"jpg")
        return Delivery::JPEG;
    return format == u"png" ? Delivery::PNG : Delivery::Bitmap;
}

CRTFDlgOptions::CRTFDlgOptions(HWND parent) : CBaseDialog(kDialogTemplate, parent)
{
    Bind(Key::Resolution, m_nResolution);
    Bind(Key::BitsPerPixel, m_nBitsPerPixel);
    Bind(Key::UsePosFrame, m_bUsePosFrame);
    Bind(Key::PictureFormat, m_sPictureFormat);
}

void CRTFDlgOptions::OnInitDialog()
{
    FillResolutionList(Item(PictureControl::ResolutionList), kHighestResolution);
    // The order must follow kJPEGItem and kPNGItem, because the selected position alone tells the
    // formats apart.
    Item(kPictureFormatList).items = {LoadResourceText(kJPEGText), LoadResourceText(kPNGText)};
    CBaseDialog::OnInitDialog();
}

void CRTFDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kPositionedFramesBox, m_bUsePosFrame);
    ExchangeResolution(exchange, PictureControl::ResolutionList, m_nResolution);
    if (!exchange.IsSaving())
    {
        // A format that the list does not offer, such as wmf, shows as JPEG and is saved as JPG.
        Item(kPictureFormatList).Select(EqualsNoCase(m_sPictureFormat, u"PNG") ? kPNGItem : kJPEGItem);
        OfferColorDepths(m_nBitsPerPixel);
        return;
    }
    m_sPictureFormat = IsPNGSelected() ? u"PNG" : u"JPG";
    // With PNG the depth list is disabled, so the depth is taken from the constant instead.
    if (IsPNGSelected())
        m_nBitsPerPixel = kPNGDepths[0];
    else
        ExchangeColorDepth(exchange, PictureControl::ColorDepthList, kJPEGDepths, m_nBitsPerPixel);
}

void CRTFDlgOptions::OnCommand(int id)
{
    // A new format starts at full colour, whatever depth was selected before; OfferColorDepths
    // replaces it by 32 for PNG.
    if (id == kPictureFormatList)
        OfferColorDepths(kFullColor);
}

bool CRTFDlgOptions::IsPNGSelected()
{
    return Item(kPictureFormatList).value == kPNGItem;
}

void CRTFDlgOptions::OfferColorDepths(int bitsPerPixel)
{
    const bool isPNG = IsPNGSelected();
    const std::span<const int> depths = isPNG ? std::span<const int>(kPNGDepths) : kJPEGDepths;
    // A local copy feeds the list, so that filling it leaves m_nBitsPerPixel as it is until the
    // dialog saves.
    int selected = isPNG ? depths.front() : bitsPerPixel;
    CControl& list = Item(PictureControl::ColorDepthList);
    list.items.clear();
    list.enabled = !isPNG;
    FillColorDepthList(list, depths);
    ExchangeColorDepth(CDataExchange(*this, false), PictureControl::ColorDepthList, depths, selected);
}
