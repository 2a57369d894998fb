/*
 * Supplies the defaults of the text export's options and the dialog that edits them. ReadOptions
 * turns the stored strings into list positions and display texts, DoDataExchange moves these to
 * and from the controls, and WriteOptions turns them back into strings. CTXTCharNames translates
 * between stored names such as TAB and the words shown for them. The character sets travel as
 * positions, so kCharsets and the dialog's list must keep the same order.
 */
#include "data_exports/text/txt_options.h"

#include "api/controls_module.h"
#include "data_exports/header_footer_list.h"
#include "frame/server/module_state.h"

namespace
{
constexpr int kDefaultFileText = 2904;
constexpr int kDialogTemplate = 208;
constexpr int kTabText = 2952, kBlankText = 2953, kNoneText = 2954;

enum ControlId
{
    kSeparatorBox = 103,
    kFrameBox = 105,
    kGroupLinesBox = 125,
    kCharsetList = 4365,
    kAllInOneFileBox = 6437
};

/// The first text id of each list; a list ends before the text "---".
enum ListText
{
    kSeparatorTexts = 2950,
    kCharsetTexts = 2956,
    kFrameTexts = 2965
};

/// The charset list's items, in its order.
constexpr CStringView kCharsets[] = {u"ANSI", u"ASCII", u"UNICODE", u"UTF8"};
// The position of "ASCII" in kCharsets, which ReadOptions selects for an unknown character set; it
// has to follow any change of that order.
constexpr int kASCIIItem = 1;

/// The table-data controls, which the layout kind does without.
constexpr CStringView kTableDataPart = u"IDD_TXTOPTIONS2";

// Has to stay above kLayout, which takes it in at start-up. The byte-order mark option is not
// among these keys.
const CKeyList kSavedKeys{
    Key::TXTIgnoreHeaderFooterLines, Key::TXTIgnoreGroupLines, Key::TXTCharset,  Key::TXTFrameChar,
    Key::TXTSeparatorChar,           Key::OnlyTableData,       Key::AllInOneFile};

const CStreamLayout kLayout{.versions = {{u"***vornik TXT-Export-Options V2.0***", kSavedKeys}}};
} // namespace

CTXTExportOptions::CTXTExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CTXTExportOptions::SetOwnDefaults()
{
    SetOption(Key::Resolution, u"96");
    SetOptions({Key::VerbosityRectangle, Key::VerbosityBarcode, Key::VerbosityDrawing, Key::VerbosityEllipse,
                Key::VerbosityLine, Key::VerbosityTableFrames, Key::VerbosityRVXObject},
               u"0");
    // The exporter's ReadVerbosity picks up the first three. The 2 makes PickTextDelivery ask for
    // RTF as plain text, where 1 would ask for the object itself.
    SetOptions({{Key::VerbosityText, u"1"},
                {Key::VerbosityRTF, u"2"},
                {Key::VerbosityTable, u"1"},
                {Key::VerbosityTableCell, u"1"}});
    SetDestinationDefaults(LoadResourceText(kDefaultFileText));
    // Switches are strings too: the exporter compares the byte-order mark option with "1" and
    // "Export.OnlyTableData" with "0".
    SetOptions({
        {Key::TXTFrameChar, u"\""},
        {Key::TXTSeparatorChar, u","},
        {Key::TXTIgnoreGroupLines, u"1"},
        {Key::TXTIgnoreHeaderFooterLines, u"1"},
        {Key::TXTCharset, u"UNICODE"},
        {Key::TXTWriteBOM, u"1"},
        {Key::OnlyTableData, u"1"},
        {Key::AllInOneFile, u"1"},
        // Hosts may ask for it; this exporter does not read it.
        {u"XLS.AutoFit", u"1"},
    });
    SetSignatureDefaults(u"p7s");
}

CTXTCharNames::CTXTCharNames()
{
    const std::pair<CString, CString> pairs[] = {
        {u"TAB", LoadResourceText(kTabText)},
        {u"NONE", LoadResourceText(kNoneText)},
        {u"BLANK", LoadResourceText(kBlankText)},
        {u"\"", u"\""},
        {u",", u","},
        {u";", u";"},
        {u"'", u"'"},
    };
    for (const auto& [value, text] : pairs)
    {
        // An entry that exists already is kept, so if two words were equal in some language, the
        // text would lead back to the earlier value.
        m_mapValueToText.emplace(value, text);
        m_mapTextToValue.emplace(text, value);
    }
}

CString CTXTCharNames::ToText(const CString& value) const
{
    const auto found = m_mapValueToText.find(value);
    // An unlisted value such as "#" serves as its own text, and ToValue hands it back unchanged,
    // so it survives a trip through the dialog.
    return found == m_mapValueToText.end() ? value : found->second;
}

CString CTXTCharNames::ToValue(const CString& text) const
{
    const auto found = m_mapTextToValue.find(text);
    return found == m_mapTextToValue.end() ? text : found->second;
}

CTXTDlgOptions::CTXTDlgOptions(HWND parent, bool tableDataMode)
    : CBaseDialog(kDialogTemplate, parent), m_bTableDataMode(tableDataMode)
{
}

void CTXTDlgOptions::ReadOptions(const CRvExportOptions& options)
{
    m_bGroupLines = options.GetInt(Key::TXTIgnoreGroupLines);
    m_bAllInOneFile = options.GetInt(Key::AllInOneFile);
    m_nHeaderFooter = HeaderFooterList::ItemOf(options.GetInt(Key::TXTIgnoreHeaderFooterLines));
    m_sSeparator = m_names.ToText(options.GetOption(Key::TXTSeparatorChar));
    m_sFrame = m_names.ToText(options.GetOption(Key::TXTFrameChar));
    const auto* charset = std::ranges::find(kCharsets, options.GetOption(Key::TXTCharset));
    // The distance from the start of the array is the list position: "UNICODE" gives 2.
    m_nCharset = charset == std::end(kCharsets) ? kASCIIItem : static_cast<int>(charset - kCharsets);
}

void CTXTDlgOptions::WriteOptions(CRvExportOptions& options) const
{
    options.SetOption(Key::TXTFrameChar, m_names.ToValue(m_sFrame));
    options.SetOption(Key::TXTSeparatorChar, m_names.ToValue(m_sSeparator));
    options.SetOption(Key::TXTIgnoreGroupLines, m_bGroupLines);
    // No control shows this option. It follows the mode given to the constructor, so a table-data
    // dialog replaces an earlier "0" with 1.
    options.SetOption(Key::OnlyTableData, m_bTableDataMode ? 1 : 0);
    options.SetOption(Key::AllInOneFile, m_bAllInOneFile);
    // A position that stands for no value leaves the stored option as it was.
    if (const std::optional<int> mode = HeaderFooterList::ValueAt(m_nHeaderFooter))
        options.SetOption(Key::TXTIgnoreHeaderFooterLines, *mode);
    // With nothing selected the position can be negative; the earlier character set then stays.
    if (m_nCharset >= 0 && m_nCharset < std::ssize(kCharsets))
        options.SetOption(Key::TXTCharset, kCharsets[m_nCharset]);
}

void CTXTDlgOptions::OnInitDialog()
{
    // The lists have to be filled before the members go to the controls, because ExchangeChar
    // looks for its text among the items.
    for (const auto& [id, firstText] : {std::pair<int, int>{kSeparatorBox, kSeparatorTexts},
                                        {kFrameBox, kFrameTexts},
                                        {kCharsetList, kCharsetTexts},
                                        {HeaderFooterList::ControlId, HeaderFooterList::FirstText}})
        Item(id).items = LoadResourceTextList(firstText);
    CControl& allInOneFile = Item(kAllInOneFileBox);
    // The table path writes a single file in any case, so the choice is offered to the layout kind
    // only.
    allInOneFile.visible = allInOneFile.enabled = !m_bTableDataMode;
    CBaseDialog::OnInitDialog();
    if (!m_bTableDataMode)
        CtlSetGroupState(this, kTableDataPart.data(), GroupState::Off);
}

void CTXTDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kAllInOneFileBox, m_bAllInOneFile);
    exchange.Index(kCharsetList, m_nCharset);
    // For the layout kind the remaining members keep what ReadOptions gave them, and WriteOptions
    // stores those values again.
    if (!m_bTableDataMode)
        return;
    exchange.Check(kGroupLinesBox, m_bGroupLines);
    ExchangeChar(exchange, kSeparatorBox, m_sSeparator);
    ExchangeChar(exchange, kFrameBox, m_sFrame);
    exchange.Index(HeaderFooterList::ControlId, m_nHeaderFooter);
}

/// A text that the list does not hold, such as a separator of two characters, stays in the box as it is.
void CTXTDlgOptions::ExchangeChar(CDataExchange& exchange, int id, CString& member)
{
    CControl& box = exchange.Item(id);
    if (exchange.IsSaving())
        member = box.text;
    else if (const int item = box.FindItem(member); item >= 0 && !member.empty())
        box.Select(item);
    else
    {
        // An empty member ends up here too, even if FindItem returns an item for it.
        box.Select(-1);
        box.text = member;
    }
}
