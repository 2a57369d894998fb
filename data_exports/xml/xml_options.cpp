/*
 * Sets the defaults of the XML export options, names the ones that are saved, and runs their
 * dialog. The options are text values under keys; the dialog binds three of those keys to integer
 * members and exchanges the same members with its controls.
 */
#include "data_exports/xml/xml_options.h"

#include "api/exporter.h"
#include "frame/server/module_state.h"

namespace
{
constexpr int kDefaultFileText = 2304;
constexpr int kDialogTemplate = 207;

enum ControlId
{
    kAllInOneFileBox = 109,
    kOnlyTableDataBox = 119,
    kPictureFilesButton = 129,
    kInlinePicturesButton = 130,
    kNoPicturesButton = 131
};

// Must stand above kLayout, which is initialized from it. XMLTitle has a default below but is not
// among the saved keys.
const CKeyList kSavedKeys{Key::Resolution,     Key::BitsPerPixel, Key::JPEGQuality,
                          Key::XMLPictureMode, Key::AllInOneFile, Key::OnlyTableData};

const CStreamLayout kLayout{
    .versions = {{u"***vornik XML-Export-Options V1.0***", kSavedKeys, kSavedKeys}},
    .tracedOnStore = kSavedKeys,
};
} // namespace

CXMLExportOptions::CXMLExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void CXMLExportOptions::SetOwnDefaults()
{
    SetPictureDefaults(96);
    SetVerbosityDefaults();
    SetDestinationDefaults(LoadResourceText(kDefaultFileText));
    // Numbers are given as text too: "0" for the picture mode is XMLPictureMode::Files.
    SetOptions({
        {Key::XMLPictureMode, u"0"},
        {Key::XMLTitle, u""},
        {Key::AllInOneFile, u"1"},
        {Key::OnlyTableData, u"0"},
        // Hosts may ask for these; the exporter does not read them.
        {u"XML.Charset", u""},
        {u"XML.Charset.UseISOEncodings", u"0"},
        {u"XML.Form.Header", u""},
        {u"XML.Form.Footer", u"</form>"},
    });
}

CXMLDlgOptions::CXMLDlgOptions(int projectType, HWND parent)
    : CPictureOptionsDialog(kDialogTemplate, u"IDD_XMLOPTIONS_JPEG", parent), m_nProjectType(projectType)
{
    Bind(Key::AllInOneFile, m_bAllInOneFile);
    Bind(Key::OnlyTableData, m_bOnlyTableData);
    Bind(Key::XMLPictureMode, m_nPictureMode);
}

void CXMLDlgOptions::OnInitDialog()
{
    // Clearing the value as well as disabling the box matters: a 1 left from a list project could
    // not be unticked here.
    if (m_nProjectType != kListProject)
    {
        Item(kOnlyTableDataBox).enabled = false;
        m_bOnlyTableData = 0;
    }
    CPictureOptionsDialog::OnInitDialog();
}

void CXMLDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    CPictureOptionsDialog::DoDataExchange(exchange);
    exchange.Check(kAllInOneFileBox, m_bAllInOneFile);
    exchange.Check(kOnlyTableDataBox, m_bOnlyTableData);
    // The buttons follow the order of XMLPictureMode, so the third one, kNoPicturesButton, stands
    // for 2.
    exchange.Radio({kPictureFilesButton, kInlinePicturesButton, kNoPicturesButton}, m_nPictureMode);
}
