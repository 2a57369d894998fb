#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kOffice({
    .texts = {
        {2668, u"Word document (DOCX)"},
        {2669, u"Word document|*.docx|ZIP archive|*.zip||"},
        {2670, u"The export needs the .NET Framework 3.5 with a service pack, or 4."},
        {2671, u"The export assembly vornik.Ravora%s.Export.x%s.dll, or one of its functions, is missing."},
        {2672, u"export.docx"},
        {2675, u"The export needs DocumentFormat.OpenXml.dll."},
        {2691, u"PowerPoint presentation (PPTX)"},
        {2692, u"PowerPoint presentation|*.pptx||"},
        {2693, u"PowerPoint presentation|*.pptx|ZIP archive|*.zip||"},
        {2694, u"export.pptx"},
        {2695, u"Each page of the report becomes a slide."},
        {2981, u"No transition"},
        {2982, u"Fade"},
        {2983, u"Push"},
        {2984, u"Wipe"},
        {2985, u"Split"},
        {2986, u"Dissolve"},
        {2987, u"Random bars"},
        {2988, u"---"},
    },
    .icons = {SheetIcon(160, RGB(43, 87, 154)), SheetIcon(162, RGB(196, 70, 35))},
    .dialogs = {
        {213, u"DOCX Options", WithPictureControls(u"IDD_DOCXJPEG", {
            {158, CheckBox, u"Floating tables"},
        })},
        {215, u"PowerPoint Options", WithPictureControls(u"IDD_DOCXJPEG", {
            {2980, DropDownList, u"Slide transition"},
        })},
    },
});
// clang-format on
