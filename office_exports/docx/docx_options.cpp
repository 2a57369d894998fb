#include "office_exports/docx/docx_options.h"

#include "frame/server/module_state.h"

namespace
{
constexpr int kDefaultFileText = 2672;
constexpr int kDialogTemplate = 213;
constexpr int kFloatingTablesBox = 158;

const CKeyList kKeysV1{Key::Resolution,           Key::BitsPerPixel,         Key::JPEGQuality,
                       Key::DOCXFontScaling,      Key::DOCXAllPagesOneFile,  Key::DOCXCellScalingHeight,
                       Key::DOCXCellScalingWidth, Key::DOCXFloatingTableMode};
const CKeyList kKeysV2 = []
{
    CKeyList keys = kKeysV1;
    keys.push_back(Key::DOCXIgnoreCellPadding);
    return keys;
}();
const CKeyList kTracedOnLoad{Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality, Key::DOCXAllPagesOneFile};

const CStreamLayout kLayout{
    .versions = {{u"***vornik DOCX-Export-Options V2.0***", kKeysV2, kTracedOnLoad},
                 {u"***vornik DOCX-Export-Options V1.0***", kKeysV1, kTracedOnLoad}},
    .tracedOnStore = {Key::Resolution, Key::BitsPerPixel, Key::JPEGQuality},
};
} // namespace

COpenXmlExportOptions::COpenXmlExportOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

void COpenXmlExportOptions::SetOwnDefaults()
{
    SetOptions({
        {Key::DOCXFontScaling, u"100"},
        {Key::DOCXAllPagesOneFile, u"1"},
        {Key::DOCXCellScalingHeight, u"100"},
        {Key::DOCXCellScalingWidth, u"100"},
        {Key::DOCXFloatingTableMode, u"1"},
        {Key::DOCXIgnoreCellPadding, u"0"},
        {Key::DOCXForceAutoLineSpacing, u"0"},
    });
    SetPictureDefaults(300);
    SetVerbosityDefaults();
    SetOptions({{Key::VerbosityNestedTable, u"1"}, {Key::AllInOneFile, u"1"}});
    SetDestinationDefaults(LoadResourceText(kDefaultFileText));
}

COpenXmlDlgOptions::COpenXmlDlgOptions(HWND parent) : CPictureOptionsDialog(kDialogTemplate, u"IDD_DOCXJPEG", parent)
{
    Bind(Key::DOCXFloatingTableMode, m_bFloatingTables);
}

void COpenXmlDlgOptions::DoDataExchange(CDataExchange& exchange)
{
    CPictureOptionsDialog::DoDataExchange(exchange);
    exchange.Check(kFloatingTablesBox, m_bFloatingTables);
}
