#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kPDF({
    .texts = {
        {2599, u"PDF document|*.pdf|ZIP archive|*.zip||"},
        {2601, u"Ravora PDF export"},
        {2602, u"PDF"},
        {2603, u"PDF document|*.pdf||"},
        // Stream compression.
        {2604, u"None"},
        {2605, u"Flate"},
        {2606, u"---"},
        // Font modes, in the order of their numbers.
        {2609, u"Embed no fonts"},
        {2610, u"Embed whole fonts, but not the standard fonts"},
        {2611, u"Embed the characters used, but not of the standard fonts"},
        {2612, u"Embed whole fonts"},
        {2613, u"Draw texts as outlines, without fonts"},
        {2614, u"Embed the characters used"},
        {2615, u"---"},
        // Encryption levels.
        {2625, u"AES, 128 bits"},
        {2626, u"AES, 256 bits"},
        {2627, u"---"},
    },
    .icons = {SheetIcon(104, RGB(192, 57, 43))},
    .dialogs = {
        {211, u"PDF Options", {
            {123, Edit, u"Title"},
            {121, Edit, u"Subject"},
            {122, Edit, u"Keywords"},
            {152, Edit, u"Author"},
            {149, CheckBox, u"Make links of web addresses"},
            {104, Slider, u"JPEG quality"},
            {107, Label, u""},
            {148, DropDownList, u"Stream compression"},
            {147, DropDownList, u"Fonts"},
            {151, CheckBox, u"PDF/A-3b (for archiving)"},
            {153, Label, u"Excluded fonts are never embedded, except in PDF/A, which embeds every font."},
            {500, Group, u"Security", u"IDD_PDFOPTIONS_SECURITY"},
            {146, CheckBox, u"Encrypt the file", u"IDD_PDFOPTIONS_SECURITY"},
            {140, DropDownList, u"Encryption", u"IDD_PDFOPTIONS_SECURITY"},
            {142, Password, u"Password to open", u"IDD_PDFOPTIONS_SECURITY"},
            {141, Password, u"Password to change the permissions", u"IDD_PDFOPTIONS_SECURITY"},
            {145, CheckBox, u"Allow printing", u"IDD_PDFOPTIONS_SECURITY"},
            {144, CheckBox, u"Allow changes", u"IDD_PDFOPTIONS_SECURITY"},
            {143, CheckBox, u"Allow copying", u"IDD_PDFOPTIONS_SECURITY"},
            {501, Label, u"", u"IDD_PDFOPTIONS_SECURITY"},
            {502, Label, u"", u"IDD_PDFOPTIONS_SECURITY"},
        }},
    },
});
// clang-format on
