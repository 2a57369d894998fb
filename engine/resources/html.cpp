#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kHTML({
    .texts = {
        {2001, u"Ravora HTML export"},
        {2002, u"HTML"},
        {2003, u"HTML page|*.htm;*.html||"},
        {2004, u"Some objects overlapped others and were left out (left out -> overlapped):"},
        {2005, u"export.htm"},
        {2007, u"Pictures are saved in the same folder."},
        {2008, u"With a file for each page, %d in the name stands for the page number."},
        {2009, u"HTML page|*.htm;*.html|ZIP archive|*.zip||"},
    },
    .icons = {SheetIcon(102, RGB(41, 128, 185))},
    .dialogs = {
        {204, u"HTML Options", WithPictureControls(u"IDD_HTMLOPTIONS_JPEG", {
            {106, CheckBox, u"Fit the page to the window's width"},
            {109, CheckBox, u"All pages in one file"},
            {139, CheckBox, u"Keep the page's height"},
        })},
        {206, u"Export result", {
            {114, Label, u""},
            {117, Edit, u""},
        }},
    },
});
// clang-format on
