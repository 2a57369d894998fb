/*
 * Supplies the picture exporter's default settings, the layouts in which they are stored, and the
 * dialogs that edit them. A dialog ties option keys to its members in the constructor, fills the
 * members in ReadOptions, and moves them to or from its controls in DoDataExchange, where IsSaving
 * tells the direction. The lists work with positions, not values, so the constant tables translate
 * between the two and must keep the order of the entries shown. In the TIFF dialog the chosen
 * compression also steers the quality and depth controls.
 */
#include "page_exports/picture/picture_options.h"

#include "frame/server/module_state.h"
#include "page_exports/picture/picture_exporter.h"

namespace
{
enum ControlId
{
    kQualityCaption = 108,
    kSmallerFileLabel = 110,
    kBetterPictureLabel = 111,
    kCompressionList = 132,
    kTiffQualityCaption = 134,
    kTiffQualitySlider = 135,
    kTiffQualityLabel = 136,
    kTiffSmallerFileLabel = 137,
    kTiffBetterPictureLabel = 138,
    kCropBox = 2676
};

constexpr int kPictureDialog = 203, kTiffDialog = 209, kEmfDialog = 216;
// The JPEG and ZIP texts are also loaded singly and compared with the list's text. A choice is
// thus recognised by its text, as the positions after JPEG move up by one when JPEG is left out.
constexpr int kFirstCompressionText = 1040, kJPEGCompressionText = 1044, kZIPCompressionText = 1045;
/// The fax compressions, which hold black and white only.
constexpr int kFaxCompressionTexts[] = {1041, 1042, 1043};
constexpr int kFullQuality = 100;

// Each later version appends to the one before: V3 adds the crop switch, V4 the frame width.
const CKeyList kV2Keys{Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::TIFFCompressionType,
                       Key::TIFFCompressionQuality};
const CKeyList kV3Keys{Key::Resolution,          Key::BitsPerPixel,           Key::JPEGQuality,
                       Key::TIFFCompressionType, Key::TIFFCompressionQuality, Key::CropFile};
const CKeyList kV4Keys{Key::Resolution,          Key::BitsPerPixel,           Key::JPEGQuality,
                       Key::TIFFCompressionType, Key::TIFFCompressionQuality, Key::CropFile,
                       Key::CropFrameWidth};

// The versions stand newest first, each with its own header and keys. Key::PictureType is in none
// of the key lists: its value comes from the kind, in SetOwnDefaults.
const CStreamLayout kLayout{
    .versions = {{u"***vornik PIC-Export-Options V4.0***", kV4Keys, kV4Keys},
                 {u"***vornik PIC-Export-Options V3.0***", kV3Keys, kV3Keys},
                 {u"***vornik PIC-Export-Options V2.0***", kV2Keys, kV2Keys}},
    .tracedOnStore = {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::CropFile, Key::CropFrameWidth,
                      Key::TIFFCompressionType, Key::TIFFCompressionQuality},
    .storeFailsSilently = true,
};

// The colour depths that each dialog offers, in the order of its list.
constexpr int kBMPDepths[] = {1, 4, 8, 24};
// 24 bits are entry 3 of the BMP table but entry 1 of the JPEG and PNG tables, so a list position
// has a meaning only together with its table.
constexpr int kJPEGDepths[] = {1, 24};
constexpr int kPNGDepths[] = {8, 24, 32};
constexpr int kAllDepths[] = {1, 4, 8, 24, 32};

// The compression list of the TIFF dialog, with and without JPEG.
namespace TC = TiffCompression;
// Entry n is the code for line n of the compression list. With JPEG, ZIP is entry 5 and LZW entry
// 6; without it they are 4 and 5. A compression added here needs its place in both tables and in
// the resource texts.
constexpr int kCompressions[] = {TC::None, TC::CCITTRLE, TC::CCITT3, TC::CCITT4, TC::JPEG, TC::ZIP, TC::LZW};
constexpr int kCompressionsWithoutJPEG[] = {TC::None, TC::CCITTRLE, TC::CCITT3, TC::CCITT4, TC::ZIP, TC::LZW};
} // namespace

CPICExportOptions::CPICExportOptions(CExportTypePIC& owner, int kind) : CRvExportOptions(owner, kLayout), m_nKind(kind)
{
}

// The kind decides the start values: JPEG and PNG begin with 24 bits, the other kinds with 8. The
// depth is set after SetPictureDefaults so that this choice has the last word. Only the multi-page
// TIFF gets signature defaults; for the other kinds both signing keys are set to 0.
void CPICExportOptions::SetOwnDefaults()
{
    const bool isFullColor = m_nKind == PictureKind::JPEG || m_nKind == PictureKind::PNG;
    SetPictureDefaults(96);
    SetOption(Key::BitsPerPixel, isFullColor ? u"24" : u"8");
    SetOption(Key::PictureType, m_nKind);
    SetOptions({{Key::CropFile, u"0"},
                {Key::CropFrameWidth, u"2"},
                {Key::TIFFCompressionType, u"None"},
                {Key::TIFFCompressionQuality, u"75"}});
    SetDestinationDefaults(u"");
    if (m_nKind == PictureKind::MultiTIFF)
        SetSignatureDefaults(u"p7s");
    else
        SetOptions({Key::SignResultAvailable, Key::SignResult}, u"0");
}

CPICDlgOptions::CPICDlgOptions(int kind, HWND parent) : CBaseDialog(kPictureDialog, parent), m_nKind(kind)
{
    Bind(Key::Resolution, m_nResolution);
    Bind(Key::BitsPerPixel, m_nBitsPerPixel);
    Bind(Key::JPEGQuality, m_nJPEGQuality);
    Bind(Key::CropFile, m_bCrop);
}

// OnInitDialog fills the list from this table and DoDataExchange reads positions against it, so
// both must ask here. Otherwise a position would stand for another depth.
std::span<const int> CPICDlgOptions::GetDepths() const
{
    switch (m_nKind)
    {
    case PictureKind::BMP:
        return kBMPDepths;
    case PictureKind::JPEG:
        return kJPEGDepths;
    case PictureKind::PNG:
        return kPNGDepths;
    default:
        return kAllDepths;
    }
}

void CPICDlgOptions::ReadOptions(const CRvExportOptions& options)
{
    // The base class fills the bound members, so the crop switch can be cleared only after this
    // call.
    CBaseDialog::ReadOptions(options);
    // A bitmap is never cropped.
    if (m_nKind == PictureKind::BMP)
        m_bCrop = 0;
}

void CPICDlgOptions::OnInitDialog()
{
    FillColorDepthList(Item(PictureControl::ColorDepthList), GetDepths());
    FillResolutionList(Item(PictureControl::ResolutionList));
    CBaseDialog::OnInitDialog();
    m_slider.Init(*this);
    if (m_nKind != PictureKind::JPEG)
    {
        // Only JPEG uses the quality. For BMP and PNG an earlier setting is replaced by 100 and
        // the controls are greyed. The slider counts steps, not percent: with 5 percent per step,
        // 100 would be position 20.
        m_nJPEGQuality = kFullQuality;
        Item(PictureControl::QualitySlider).value = kFullQuality / m_slider.percentPerStep;
        EnableItems({PictureControl::QualitySlider, PictureControl::QualityLabel, kQualityCaption, kSmallerFileLabel,
                     kBetterPictureLabel},
                    false);
    }
    if (m_nKind == PictureKind::BMP)
        Item(kCropBox).visible = false;
    // Shows the members once more, since the quality may have changed after the base class's
    // initialisation.
    UpdateData(false);
}

void CPICDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kCropBox, m_bCrop);
    m_slider.Exchange(exchange, m_nJPEGQuality);
    ExchangeResolution(exchange, PictureControl::ResolutionList, m_nResolution);
    ExchangeColorDepth(exchange, PictureControl::ColorDepthList, GetDepths(), m_nBitsPerPixel);
}

void CPICDlgOptions::OnHScroll(int)
{
    m_slider.ShowPosition(*this);
}

// Without an exporter there are no options to ask, and JPEG is offered. The compression is not
// bound like the other settings: the option holds a name and the member a code, which ReadOptions
// and WriteOptions translate.
CPICTiffDlgOptions::CPICTiffDlgOptions(int kind, const CExportTypePIC* exporter, HWND parent)
    : CBaseDialog(kTiffDialog, parent), m_nKind(kind),
      m_bJPEGAllowed(!exporter || exporter->Options().IsJPEGAllowed()), m_slider{.sliderId = kTiffQualitySlider,
                                                                                 .labelId = kTiffQualityLabel}
{
    Bind(Key::Resolution, m_nResolution);
    Bind(Key::BitsPerPixel, m_nBitsPerPixel);
    Bind(Key::TIFFCompressionQuality, m_nCompressionQuality);
    Bind(Key::CropFile, m_bCrop);
}

std::span<const int> CPICTiffDlgOptions::GetCompressions() const
{
    if (m_bJPEGAllowed)
        return kCompressions;
    return kCompressionsWithoutJPEG;
}

void CPICTiffDlgOptions::ReadOptions(const CRvExportOptions& options)
{
    CBaseDialog::ReadOptions(options);
    // A name that is not known leaves the member as it was, which on the first read is its initial
    // value from the class.
    m_nCompression = TiffCompression::FromName(options.GetOption(Key::TIFFCompressionType)).value_or(m_nCompression);
}

void CPICTiffDlgOptions::WriteOptions(CRvExportOptions& options) const
{
    CBaseDialog::WriteOptions(options);
    // A code without a name leaves the stored option untouched instead of emptying it.
    if (const CStringView name = TiffCompression::NameOf(m_nCompression); !name.empty())
        options.SetOption(Key::TIFFCompressionType, name);
}

void CPICTiffDlgOptions::OnInitDialog()
{
    // 32 bits are not offered: TIFF readers rarely show the transparency.
    FillColorDepthList(Item(PictureControl::ColorDepthList), kBMPDepths);
    CControl& compressions = Item(kCompressionList);
    for (const CString& text : LoadResourceTextList(kFirstCompressionText))
    {
        // Leaves out the JPEG text under the same condition by which GetCompressions leaves out
        // its code; the two must agree, or the later lines would select the wrong compression.
        if (m_bJPEGAllowed || text != LoadResourceText(kJPEGCompressionText))
            compressions.items.push_back(text);
    }
    FillResolutionList(Item(PictureControl::ResolutionList));
    CBaseDialog::OnInitDialog();
    // Reads the chosen text from the list, so it has to follow the filling of the list and the
    // base class's initialisation.
    OnCompressionChanged();
    m_slider.Init(*this);
    if (m_nKind == PictureKind::MultiTIFF)
        Item(kCropBox).visible = false;
    UpdateData(false);
}

void CPICTiffDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kCropBox, m_bCrop);
    ExchangeResolution(exchange, PictureControl::ResolutionList, m_nResolution);
    // A depth of 32 bits has no entry and selects none; no selection stores 24.
    CControl& depths = exchange.Item(PictureControl::ColorDepthList);
    if (exchange.IsSaving())
        m_nBitsPerPixel = depths.value >= 0 && depths.value < std::ssize(kBMPDepths) ? kBMPDepths[depths.value] : 24;
    else
    {
        const auto found = std::ranges::find(kBMPDepths, m_nBitsPerPixel);
        // A depth of 8 selects entry 2. One that the table lacks, such as 16, selects entry 3 and
        // is therefore saved as 24.
        depths.Select(m_nBitsPerPixel == 32           ? -1
                      : found == std::end(kBMPDepths) ? 3
                                                      : static_cast<int>(found - std::begin(kBMPDepths)));
    }

    const std::span<const int> codes = GetCompressions();
    CControl& compressions = exchange.Item(kCompressionList);
    if (exchange.IsSaving())
        m_nCompression = compressions.value >= 0 && compressions.value < std::ssize(codes) ? codes[compressions.value]
                                                                                           : TiffCompression::None;
    else
    {
        const auto found = std::ranges::find(codes, m_nCompression);
        // A code that the list does not offer, such as JPEG where it is not allowed, selects entry
        // 0, and saving then stores None.
        compressions.Select(found == codes.end() ? 0 : static_cast<int>(found - codes.begin()));
    }

    m_slider.Exchange(exchange, m_nCompressionQuality);
    // Done only when the members are shown: EnableQuality can set the quality to 100, which must
    // not replace a value just read from the slider.
    if (!exchange.IsSaving())
    {
        EnableQuality(m_nCompression != TiffCompression::None);
        m_slider.ShowPosition(*this);
    }
}

// Switching off also sets member, slider and label to 100. An earlier quality is not kept: going
// from JPEG at 75 to None and back to JPEG shows 100.
void CPICTiffDlgOptions::EnableQuality(bool on)
{
    EnableItems(
        {kTiffQualityCaption, kTiffQualitySlider, kTiffQualityLabel, kTiffSmallerFileLabel, kTiffBetterPictureLabel},
        on);
    if (on)
        return;
    m_nCompressionQuality = kFullQuality;
    Item(kTiffQualitySlider).value = kFullQuality / m_slider.percentPerStep;
    Item(kTiffQualityLabel).text = u"100%";
}

// The fax compressions force entry 0, 1 bit, and JPEG forces entry 3, 24 bits; both lock the depth
// list. Another choice unlocks it but keeps the selection, so going from a fax compression to LZW
// stays at 1 bit until the user changes it.
void CPICTiffDlgOptions::OnCompressionChanged()
{
    const CString& chosen = Item(kCompressionList).text;
    const auto is = [&](int textId) { return chosen == LoadResourceText(textId); };
    // Quality means something to JPEG and ZIP only.
    EnableQuality(is(kJPEGCompressionText) || is(kZIPCompressionText));
    CControl& depths = Item(PictureControl::ColorDepthList);
    if (std::ranges::any_of(kFaxCompressionTexts, is))
    {
        depths.Select(0);
        depths.enabled = false;
    }
    else if (is(kJPEGCompressionText))
    {
        depths.Select(3);
        depths.enabled = false;
    }
    else
        depths.enabled = true;
}

void CPICTiffDlgOptions::OnHScroll(int)
{
    m_slider.ShowPosition(*this);
}

void CPICTiffDlgOptions::OnCommand(int id)
{
    if (id == kCompressionList)
        OnCompressionChanged();
}

CPICEmfDlgOptions::CPICEmfDlgOptions(HWND parent) : CBaseDialog(kEmfDialog, parent)
{
    Bind(Key::CropFile, m_bCrop);
}

void CPICEmfDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kCropBox, m_bCrop);
}
