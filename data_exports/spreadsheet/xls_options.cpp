/*
 * Defines how spreadsheet export options are stored, which values they start with and how the
 * dialog edits them. The stream layout lists the known stored versions, newest first, with the
 * keys of each. Default values are set as strings under the same keys that the dialog binds to its
 * members. The dialog fills its members from the options, exchanges them with the controls and
 * writes them back. The header and footer choice takes a route of its own, because a list item has
 * to be converted to the stored value and back.
 */
#include "data_exports/spreadsheet/xls_options.h"

#include "data_exports/header_footer_list.h"
#include "frame/server/module_state.h"

namespace
{
constexpr int kDefaultFileText = 2704;
constexpr int kDefaultSheetText = 2717;
constexpr int kDialogTemplate = 210;
constexpr int kFirstFileFormatText = 2708;

enum ControlId
{
    kOnlyTableDataBox = 119,
    kAllPagesOneSheetBox = 120,
    kGroupLinesBox = 125,
    kHeaderFooterLabel = 157,
    kFileFormatList = 2707
};

const CKeyList kVersion1{Key::Resolution,
                         Key::BitsPerPixel,
                         Key::JPEGQuality,
                         Key::XLSFontScaling,
                         Key::XLSPrintingZoom,
                         Key::OnlyTableData,
                         Key::XLSIgnoreHeaderFooterLines,
                         Key::XLSIgnoreGroupLines};
const CKeyList kTraced1{Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::OnlyTableData};

// Takes the list by value, so the shared version 1 lists stay as they are and each newer version
// is a copy with its own keys appended: 8 keys for V1.0, 9 for V2.0 and 12 for V3.0.
CKeyList Extended(CKeyList keys, std::initializer_list<CStringView> more)
{
    keys.insert(keys.end(), more);
    return keys;
}

// Must stay below kVersion1 and kTraced1: objects of one file are initialized in the order of
// their definitions, and this one copies both lists while it is being built.
const CStreamLayout kLayout{
    .versions =
        {
            {u"***vornik XLS-Export-Options V3.0***",
             Extended(kVersion1, {Key::XLSAllPagesOneSheet, Key::XLSFileFormat, Key::XLSGridWidth, Key::XLSGridHeight}),
             Extended(kTraced1, {Key::XLSAllPagesOneSheet, Key::XLSFileFormat})},
            {u"***vornik XLS-Export-Options V2.0***", Extended(kVersion1, {Key::XLSAllPagesOneSheet}),
             Extended(kTraced1, {Key::XLSAllPagesOneSheet})},
            {u"***vornik XLS-Export-Options V1.0***", kVersion1, kTraced1},
        },
    .tracedOnStore = {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality},
};
} // namespace

CXLSExportOptions::CXLSExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CXLSExportOptions::SetOwnDefaults()
{
    SetPictureDefaults(300);
    SetVerbosityDefaults();
    SetDestinationDefaults(LoadResourceText(kDefaultFileText));
    // File format 0 is XLSFileFormat::ByExtension. Numeric conversion 3 is the mode in which a
    // text cell takes the number format and unformatted value that the report delivers.
    SetOptions({
        {Key::JPEGQuality, u"75"},
        {Key::BitsPerPixel, u"24"},
        {Key::AllInOneFile, u"1"},
        {Key::XLSTitle, u""},
        {Key::XLSWorksheetName, LoadResourceText(kDefaultSheetText)},
        {Key::XLSFontScaling, u"89"},
        {Key::XLSPrintingZoom, u"87"},
        {Key::OnlyTableData, u"0"},
        {Key::XLSIgnoreGroupLines, u"1"},
        {Key::XLSAllPagesOneSheet, u"1"},
        {Key::XLSIgnoreHeaderFooterLines, u"1"},
        {Key::XLSIgnoreLinewrap, u"1"},
        {Key::XLSFileFormat, u"0"},
        {Key::XLSConvertNumeric, u"3"},
        {Key::XLSGridWidth, u"100"},
        {Key::XLSGridHeight, u"100"},
        {Key::XLSSuppressPageBreaks, u"0"},
    });
}

// The header and footer choice is left out of the bindings, since its member holds a list index
// and not the option's value.
CXLSDlgOptions::CXLSDlgOptions(HWND parent) : CPictureOptionsDialog(kDialogTemplate, u"IDD_XLSOPTIONS_JPEG", parent)
{
    Bind(Key::XLSIgnoreGroupLines, m_bIgnoreGroupLines);
    Bind(Key::OnlyTableData, m_bOnlyTableData);
    Bind(Key::XLSAllPagesOneSheet, m_bAllPagesOneSheet);
    Bind(Key::XLSFileFormat, m_nFileFormat);
}

void CXLSDlgOptions::ReadOptions(const CRvExportOptions& options)
{
    CPictureOptionsDialog::ReadOptions(options);
    m_nHeaderFooterLines = HeaderFooterList::ItemOf(options.GetInt(Key::XLSIgnoreHeaderFooterLines));
}

void CXLSDlgOptions::WriteOptions(CRvExportOptions& options) const
{
    CPictureOptionsDialog::WriteOptions(options);
    // Without a choice the lines are dropped, as by default.
    options.SetOption(Key::XLSIgnoreHeaderFooterLines, HeaderFooterList::ValueAt(m_nHeaderFooterLines).value_or(1));
}

// The lists get their entries before the base class initializes, so that an index selected there
// has an item to refer to. UpdateControls comes last because it reads the check box.
void CXLSDlgOptions::OnInitDialog()
{
    Item(kFileFormatList).items = LoadResourceTextList(kFirstFileFormatText);
    Item(HeaderFooterList::ControlId).items = LoadResourceTextList(HeaderFooterList::FirstText);
    CPictureOptionsDialog::OnInitDialog();
    UpdateControls();
}

void CXLSDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    CPictureOptionsDialog::DoDataExchange(exchange);
    exchange.Check(kGroupLinesBox, m_bIgnoreGroupLines);
    exchange.Check(kOnlyTableDataBox, m_bOnlyTableData);
    exchange.Check(kAllPagesOneSheetBox, m_bAllPagesOneSheet);
    exchange.Index(kFileFormatList, m_nFileFormat);
    exchange.Index(HeaderFooterList::ControlId, m_nHeaderFooterLines);
}

void CXLSDlgOptions::OnCommand(int id)
{
    if (id == kOnlyTableDataBox)
        UpdateControls();
}

// Reads the check box itself, since m_bOnlyTableData follows a click only at the next data
// exchange. Tables consult their line filter only for data-only sheets, so the line choices are
// enabled only then.
void CXLSDlgOptions::UpdateControls()
{
    const bool onlyTableData = Item(kOnlyTableDataBox).value != 0;
    EnableItems({kHeaderFooterLabel, HeaderFooterList::ControlId, kGroupLinesBox}, onlyTableData);
}
