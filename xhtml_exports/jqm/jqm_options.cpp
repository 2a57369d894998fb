/*
 * Keeps the settings of the mobile export and lets the user edit some of them. CJQMExportOptions
 * supplies the defaults and the one stream layout that stored settings are matched against, while
 * CJQMDlgOptions binds a few settings to members and exchanges these with its controls. Settings
 * are given as text, so the defaults are strings even for numbers and switches.
 */
#include "xhtml_exports/jqm/jqm_options.h"

#include "frame/server/module_state.h"

namespace
{
constexpr int kDialogTemplate = 217;
constexpr int kFirstThemeText = 2990;

enum ControlId
{
    kBaseThemeList = 170,
    kHeaderThemeList = 171,
    kDividerThemeList = 172,
    kListDataFilterBox = 173
};

constexpr int kColorDepths[] = {1, 24};

// One list serves as both key lists of the stream version and as the list traced on storing. Keys
// outside it, such as Key::File, the mail settings or Key::JQMSetEdgeHeaderTag, have no place in
// that layout.
const CKeyList kSavedKeys{Key::JQMTitle,      Key::JQMCDN,         Key::JQMListDataFilter, Key::JQMUseDividerLines,
                          Key::JQMBaseTheme,  Key::JQMHeaderTheme, Key::JQMDividerTheme,   Key::JQMBreakLines,
                          Key::JQMColumnMode, Key::Resolution,     Key::BitsPerPixel,      Key::JPEGQuality,
                          Key::PictureFormat};

const CStreamLayout kLayout{
    .versions = {{u"***vornik JQM-Export-Options V1.0***", kSavedKeys, kSavedKeys}},
    .tracedOnStore = kSavedKeys,
    .serializeTraceName = u"CJQMExportOptions",
    .defaultsTraceName = u"CExportTypeJQM",
};

/// Selects the first entry that begins with the value, else the first; saving takes the entry's text.
void ExchangeTheme(const CDataExchange& exchange, int listId, CString& theme)
{
    // With the default "d" the entry that begins with d is selected. An empty value selects index
    // 0 directly, and the negative answer of a failed search is raised to 0.
    CControl& list = exchange.Item(listId);
    if (exchange.IsSaving())
        theme = list.text;
    else
        list.Select(std::max(theme.empty() ? 0 : list.FindItem(theme), 0));
}
} // namespace

CJQMExportOptions::CJQMExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

const CStreamVersion* CJQMExportOptions::FindVersion(CStringView header) const
{
    const CStreamVersion& version = kLayout.versions.front();
    // Text after the known header is tolerated; a different header yields null, so no layout is
    // chosen for it.
    return header.starts_with(version.header) ? &version : nullptr;
}

void CJQMExportOptions::SetOwnDefaults()
{
    SetOptions({
        {Key::Path, u""},
        {Key::File, u"export.htm"},
        {Key::Quiet, u"0"},
        {Key::ShowResult, u"0"},
        {Key::SendAsMailAvailable, u"1"},
        {Key::OptionsButtonAvailable, u"0"},
        {Key::ShowResultAvailable, u"1"},
        {Key::SaveAsZIPAvailable, u"1"},
        {Key::SendAsMail, u"0"},
        {Key::MailTo, u""},
        {Key::MailCC, u""},
        {Key::MailBCC, u""},
        {Key::MailSubject, u""},
        {Key::MailShowDialog, u"0"},
        {Key::JQMTitle, u""},
        {Key::JQMCDN, u"jQuery"},
        {Key::JQMListDataFilter, u"1"},
        {Key::JQMUseDividerLines, u"1"},
        {Key::JQMBaseTheme, u"d"},
        {Key::JQMHeaderTheme, u"a"},
        {Key::JQMDividerTheme, u"b"},
        {Key::JQMBreakLines, u"1"},
        {Key::JQMColumnMode, u"0"},
        {Key::JQMSetEdgeHeaderTag, u"1"},
        {Key::Resolution, u"96"},
        {Key::BitsPerPixel, u"32"},
        {Key::JPEGQuality, u"75"},
        {Key::PictureFormat, u"PNG"},
        {Key::VerbosityRTF, u"1"},
        {Key::VerbosityHTMLObject, u"1"},
    });
}

CJQMDlgOptions::CJQMDlgOptions(HWND parent) : CBaseDialog(kDialogTemplate, parent)
{
    Bind(Key::Resolution, m_nResolution);
    Bind(Key::BitsPerPixel, m_nBitsPerPixel);
    Bind(Key::JQMBaseTheme, m_sBaseTheme);
    Bind(Key::JQMHeaderTheme, m_sHeaderTheme);
    Bind(Key::JQMDividerTheme, m_sDividerTheme);
    Bind(Key::JQMListDataFilter, m_bListDataFilter);
}

void CJQMDlgOptions::OnInitDialog()
{
    // The lists are filled before the base class call, since a selection can only be made among
    // entries that exist.
    FillColorDepthList(Item(PictureControl::ColorDepthList), kColorDepths);
    FillResolutionList(Item(PictureControl::ResolutionList));
    // The three theme lists offer the same texts.
    for (const int id : {kBaseThemeList, kHeaderThemeList, kDividerThemeList})
        Item(id).items = LoadResourceTextList(kFirstThemeText);
    CBaseDialog::OnInitDialog();
}

void CJQMDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    // The same calls serve loading and saving; ExchangeTheme asks the exchange object for the
    // direction.
    ExchangeColorDepth(exchange, PictureControl::ColorDepthList, kColorDepths, m_nBitsPerPixel);
    ExchangeResolution(exchange, PictureControl::ResolutionList, m_nResolution);
    ExchangeTheme(exchange, kBaseThemeList, m_sBaseTheme);
    ExchangeTheme(exchange, kHeaderThemeList, m_sHeaderTheme);
    ExchangeTheme(exchange, kDividerThemeList, m_sDividerTheme);
    exchange.Check(kListDataFilterBox, m_bListDataFilter);
}
