#include "engine/resources/resource_tables.h"

using enum ControlKind;

// The texts that XHTML shares with HTML (the generator, file filters, destination notes, the default file) are
// HTML's.
// clang-format off
static const CResourceSet kXHTML({
    .texts = {
        {2010, u"XHTML with CSS"},
        {2101, u"Ravora MHTML export"},
        {2102, u"MHTML"},
        {2103, u"MHTML file|*.mht||"},
        {2104, u"export.mht"},
        {2105, u"MHTML file|*.mht|ZIP archive|*.zip||"},
        {2658, u"No toolbar"},
        {2659, u"Toolbar, sky blue"},
        {2660, u"Toolbar, blue"},
        {2661, u"Toolbar, black"},
        {2662, u"Toolbar, web"},
        {2696, u"MHTML"},
    },
    .icons = {SheetIcon(105, RGB(155, 89, 182))},
    .dialogs = {
        {212, u"XHTML/CSS Options", WithPictureControls(u"IDD_HTMLOPTIONS_JPEG", {
            {159, Label, u"XHTML/CSS output"},
            {109, CheckBox, u"All pages in one file"},
            {154, CheckBox, u"Advanced CSS"},
            {156, CheckBox, u"Separate CSS file"},
            {2673, Label, u"Page toolbar"},
            {155, DropDownList, u"Toolbar"},
        })},
    },
});
// clang-format on
