#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kXML({
    .texts = {
        {2301, u"Ravora XML export"},
        {2302, u"XML"},
        {2303, u"XML file|*.xml||"},
        {2304, u"export.xml"},
        {2305, u"Pictures are saved in the same folder."},
        {2306, u"With a file for each page, %d in the name stands for the page number."},
        {2308, u"XML file|*.xml|ZIP archive|*.zip||"},
    },
    .icons = {SheetIcon(106, RGB(230, 126, 34))},
    .dialogs = {
        {207, u"XML Options", WithPictureControls(u"IDD_XMLOPTIONS_JPEG", {
            {129, RadioButton, u"Save pictures as files", u"IDD_XMLOPTIONS_JPEG"},
            {130, RadioButton, u"Embed pictures", u"IDD_XMLOPTIONS_JPEG"},
            {131, RadioButton, u"Leave pictures out", u"IDD_XMLOPTIONS_JPEG"},
            {109, CheckBox, u"All pages in one file"},
            {119, CheckBox, u"Table data only"},
        })},
    },
});
// clang-format on
