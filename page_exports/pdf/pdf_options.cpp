#include "page_exports/pdf/pdf_options.h"

#include "frame/dialogs/picture_controls.h"
#include "page_exports/pdf/pdf_exporter.h"
#include "platform/base64.h"
#include "platform/data_protection.h"
#include "platform/encoding.h"

namespace
{
constexpr int kDialogTemplate = 211;
constexpr CStringView kSecurityGroup = u"IDD_PDFOPTIONS_SECURITY";
constexpr int kPercentPerStep = 25;
constexpr int kHighestQualityLevel = 4;

/// The first text of each list; each list ends before the text "---".
constexpr int kCompressionTexts = 2604, kFontModeTexts = 2609, kEncryptionLevelTexts = 2625;

enum ControlId
{
    kEncryptionLevelList = 140,
    kOwnerPasswordEdit = 141,
    kUserPasswordEdit = 142,
    kEnableCopyingBox = 143,
    kEnableChangingBox = 144,
    kEnablePrintingBox = 145,
    kEncryptFileBox = 146,
    kFontModeList = 147,
    kCompressionList = 148,
    kCreateAutoLinksBox = 149,
    kPDFABox = 151,
    kAuthorEdit = 152,
    kPDFANote = 153,
    kSubjectEdit = 121,
    kKeywordsEdit = 122,
    kTitleEdit = 123,
    kEncryptionGroup1 = 500,
    kEncryptionGroup2 = 501,
    kEncryptionGroup3 = 502,
};

constexpr CStringView kVersion1 = u"***vornik PDF-Export-Options V1.0***";
constexpr CStringView kVersion2 = u"***vornik PDF-Export-Options V2.0***";
constexpr CStringView kVersion3 = u"***vornik PDF-Export-Options V3.0***";

const CKeyList kTracedOnLoad{Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality};

// Position 12 held a quality level that the quality in percent replaced; it is read and passed over.
#define PDF_VERSION_2_KEYS                                                                                             \
    Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, PdfOption::Title, PdfOption::Subject, PdfOption::Keywords,   \
        PdfOption::EncryptFile, PdfOption::EncryptionLevel, u"PDF.FontMode", u"PDF.PageMode",                          \
        PdfOption::CompressStreamMethod, Key::PDFJPEGQuality, PdfOption::CreateAutoLinks, PdfOption::EnablePrinting,   \
        PdfOption::EnableChanging, PdfOption::EnableCopying, PdfOption::OwnerPassword, PdfOption::UserPassword

const CStreamLayout kLayout{
    .versions =
        {
            {kVersion3, {PDF_VERSION_2_KEYS, PdfOption::PDFAMode, PdfOption::Author}, kTracedOnLoad},
            {kVersion2, {PDF_VERSION_2_KEYS}, kTracedOnLoad},
            {kVersion1,
             {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, u"PDF.TransitionEffect", PdfOption::Title,
              PdfOption::Subject, PdfOption::Keywords, u"PDF.AddOutline", u"PDF.MaxOutlineDepth"},
             {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, u"PDF.TransitionEffect"}},
        },
};
#undef PDF_VERSION_2_KEYS

bool IsPassword(CStringView key)
{
    return key == PdfOption::OwnerPassword || key == PdfOption::UserPassword;
}

bool GoesToEngine(CStringView key)
{
    return key.starts_with(u"PDF");
}
} // namespace

CPDFExportOptions::CPDFExportOptions(CExportTypePDF& owner) : CRvExportOptions(owner, kLayout), m_exporter(owner) {}

void CPDFExportOptions::SetOption(CStringView key, CStringView value)
{
    CRvExportOptions::SetOption(key, value);
    if (key == Key::PDFJPEGQuality)
    {
        // Only a level is turned into a quality; anything else is kept as it came, and means nothing.
        const std::int64_t level = ToInt64(value);
        if (level >= 0 && level <= kHighestQualityLevel)
            SetOption(Key::JPEGQuality, static_cast<int>(level) * kPercentPerStep);
        return;
    }
    if (GoesToEngine(key) || key == Key::JPEGQuality)
        m_exporter.HandToJob(key, value);
}

void CPDFExportOptions::SetOption(CStringView key, int value)
{
    CRvExportOptions::SetOption(key, value);
    if (GoesToEngine(key))
        m_exporter.HandToJob(key, Format(u"%d", value));
}

void CPDFExportOptions::SetOwnDefaults()
{
    SetPictureDefaults(300);
    SetVerbosityDefaults();
    SetOption(Key::VerbosityRTF, u"2");
    SetOptions({
        {PdfOption::Title, u""},
        {PdfOption::Author, u""},
        {PdfOption::Subject, u""},
        {PdfOption::Keywords, u""},
        {u"PDF.FitText", u"1"},
        {u"PDF.TransitionEffect", u"0"},
        {u"PDF.AddOutline", u"1"},
        {u"PDF.MaxOutlineDepth", u"2"},
        {u"PDF.FitToPage", u"1"},
    });
    SetDestinationDefaults(u"export.pdf");
    SetOptions({
        {PdfOption::EncryptFile, u"0"},
        {u"PDF.FontMode", u"5"},
        {u"PDF.PageMode", u"0"},
        {PdfOption::CompressStreamMethod, u"1"},
        {PdfOption::CreateAutoLinks, u"1"},
        {PdfOption::EnablePrinting, u"0"},
        {PdfOption::EnableChanging, u"0"},
        {PdfOption::EnableCopying, u"0"},
        {PdfOption::OwnerPassword, u""},
        {PdfOption::UserPassword, u""},
        {PdfOption::EncryptionLevel, u"1"},
        {u"PDF.ExcludedFonts", u"Arial"},
        {u"PDF.ExactPositioning", u"0"},
        {PdfOption::PDFAMode, u"0"},
    });
    SetSignatureDefaults(u"pdf");
}

/// Passwords are stored protected for the user who saves them, as Base64.
CString CPDFExportOptions::GetValueToStore(CStringView key) const
{
    CString value = GetOption(key);
    if (!IsPassword(key) || value.empty())
        return value;
    std::string text;
    CBase64Coding::Encode(ProtectData(AsBytes(ToUtf8(value))), text);
    return FromUtf8(text);
}

/// A password that does not unprotect was stored in clear text by an older version.
void CPDFExportOptions::SetLoadedValue(CStringView key, CStringView value)
{
    if (key == Key::PDFJPEGQuality)
        return;
    if (IsPassword(key) && !value.empty())
    {
        CByteArray bytes;
        if (CBase64Coding::Decode(ToUtf8(value), bytes))
        {
            if (const std::optional<CByteArray> plain = UnprotectData(bytes))
                return SetOption(key, FromUtf8(AsChars(*plain)));
        }
    }
    SetOption(key, value);
}

CPDF2DlgOptions::CPDF2DlgOptions(const CExportTypePDF& exporter, HWND parent)
    : CBaseDialog(kDialogTemplate, parent), m_exporter(exporter)
{
    Bind(PdfOption::Title, m_sTitle);
    Bind(PdfOption::Subject, m_sSubject);
    Bind(PdfOption::Keywords, m_sKeywords);
    Bind(PdfOption::Author, m_sAuthor);
    Bind(PdfOption::OwnerPassword, m_sOwnerPassword);
    Bind(PdfOption::UserPassword, m_sUserPassword);
    Bind(PdfOption::CreateAutoLinks, m_bCreateAutoLinks);
    Bind(PdfOption::EnableChanging, m_bEnableChanging);
    Bind(PdfOption::EnableCopying, m_bEnableCopying);
    Bind(PdfOption::EnablePrinting, m_bEnablePrinting);
    Bind(PdfOption::EncryptFile, m_bEncryptFile);
    Bind(PdfOption::CompressStreamMethod, m_nCompression);
    Bind(PdfOption::EncryptionLevel, m_nEncryptionLevel);
    Bind(u"PDF.FontMode", m_nFontMode);
}

void CPDF2DlgOptions::ReadOptions(const CRvExportOptions& options)
{
    CBaseDialog::ReadOptions(options);
    m_nQualityStep = std::min(options.GetInt(Key::JPEGQuality) / kPercentPerStep, kHighestQualityLevel);
    m_bPDFALocked = !options.GetOption(Key::ZUGFeRDXmlPath).empty();
    if (m_bPDFALocked && options.IsExactly(Key::PDFAMode, u"0"))
        m_exporter.DebugLog(Trace::Plain, u"Warning: ZUGFeRDXML path is set -> forcing PDF/A Mode");
    m_bPDFA = m_bPDFALocked || options.IsExactly(Key::PDFAMode, u"1");
}

void CPDF2DlgOptions::WriteOptions(CRvExportOptions& options) const
{
    options.SetOption(Key::JPEGQuality, m_nQualityStep * kPercentPerStep);
    options.SetOption(Key::PDFAMode, m_bPDFA ? u"1" : u"0");
    CBaseDialog::WriteOptions(options);
}

void CPDF2DlgOptions::OnInitDialog()
{
    CControl& slider = Item(PictureControl::QualitySlider);
    slider.minimum = 0;
    slider.maximum = kHighestQualityLevel;
    for (const auto& [list, firstText] : {std::pair{kCompressionList, kCompressionTexts},
                                          {kFontModeList, kFontModeTexts},
                                          {kEncryptionLevelList, kEncryptionLevelTexts}})
        Item(list).items = LoadResourceTextList(firstText);
    CBaseDialog::OnInitDialog();
    ApplyEncryptionRule();
    if (m_bPDFALocked)
        Item(kPDFABox).enabled = false;
    ApplyPDFARule();
}

void CPDF2DlgOptions::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kCreateAutoLinksBox, m_bCreateAutoLinks);
    exchange.Check(kEncryptFileBox, m_bEncryptFile);
    exchange.Check(kEnablePrintingBox, m_bEnablePrinting);
    exchange.Check(kEnableChangingBox, m_bEnableChanging);
    exchange.Check(kEnableCopyingBox, m_bEnableCopying);
    exchange.Check(kPDFABox, m_bPDFA);
    exchange.Slider(PictureControl::QualitySlider, m_nQualityStep);
    Item(PictureControl::QualityLabel).text = Format(u"%d%%", m_nQualityStep * kPercentPerStep);
    exchange.Text(kTitleEdit, m_sTitle);
    exchange.Text(kSubjectEdit, m_sSubject);
    exchange.Text(kKeywordsEdit, m_sKeywords);
    exchange.Text(kUserPasswordEdit, m_sUserPassword);
    exchange.Text(kOwnerPasswordEdit, m_sOwnerPassword);
    exchange.Text(kAuthorEdit, m_sAuthor);
    exchange.Index(kCompressionList, m_nCompression);
    exchange.Index(kFontModeList, m_nFontMode);
    exchange.Index(kEncryptionLevelList, m_nEncryptionLevel);
}

void CPDF2DlgOptions::OnCommand(int id)
{
    if (id == kEncryptFileBox)
        ApplyEncryptionRule();
    else if (id == kPDFABox)
        ApplyPDFARule();
}

void CPDF2DlgOptions::OnHScroll(int id)
{
    if (id != PictureControl::QualitySlider)
        return;
    m_nQualityStep = Item(id).value;
    Item(PictureControl::QualityLabel).text = Format(u"%d%%", m_nQualityStep * kPercentPerStep);
}

void CPDF2DlgOptions::ApplyEncryptionRule()
{
    EnableItems({kEnablePrintingBox, kEnableCopyingBox, kEnableChangingBox, kUserPasswordEdit, kOwnerPasswordEdit,
                 kEncryptionLevelList, kEncryptionGroup1, kEncryptionGroup2, kEncryptionGroup3},
                Item(kEncryptFileBox).value != 0);
}

void CPDF2DlgOptions::ApplyPDFARule()
{
    const bool pdfA = Item(kPDFABox).value != 0;
    // PDF/A forbids encryption: the security settings are locked while it is ticked, and the file is not encrypted,
    // so that OK never saves both.
    if (pdfA && Item(kEncryptFileBox).value != 0)
    {
        Item(kEncryptFileBox).value = 0;
        ApplyEncryptionRule();
    }
    std::int32_t state = CtlGetGroupState(this, kSecurityGroup.data());
    state = pdfA ? state | GroupState::Locked : state & ~GroupState::Locked;
    CtlSetGroupState(this, kSecurityGroup.data(), state);
    m_bPDFA = pdfA;
    EnableItems({kFontModeList, kPDFANote}, !pdfA);
}
