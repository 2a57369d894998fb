#include "engine/resources/resource_tables.h"

using enum ControlKind;

// clang-format off
static const CResourceSet kCommon({
    .texts = {
        {1000, u"Black and white (1 bit)"},
        {1001, u"16 colours (4 bits)"},
        {1002, u"256 colours (8 bits)"},
        {1003, u"Full colour (24 bits)"},
        {1004, u"Full colour with transparency (32 bits)"},
        {1005, u"---"},
        {1020, u"72 dpi"},
        {1021, u"96 dpi (screen)"},
        {1022, u"120 dpi"},
        {1023, u"150 dpi"},
        {1024, u"200 dpi"},
        {1025, u"300 dpi (print)"},
        {1026, u"600 dpi"},
        {1027, u"1200 dpi"},
        {1028, u"---"},
        {1031, u"Open the result"},
        {1032, u"Send the result by mail"},
        {1033, u"Sign the result"},
        {1034, u"Options..."},
        // The list of what becomes of header and footer lines, which text and spreadsheet exports share.
        {2664, u"Leave them out"},
        {2665, u"Only the first of each"},
        {2666, u"Write them all"},
        {2667, u"---"},
        // The spreadsheet's destination note and the word-processing export's dialog caption.
        {2705, u"Where the export is saved"},
        {2970, u"Ravora export"},
        {2972, u"The signed file %s already exists. Do you want to replace it?"},
        {2974, u"The result could not be sent by mail (error %d)."},
        {2975, u"Only a black-and-white picture can be signed as PDF."},
    },
    .dialogs = {
        {201, u"Destination", {
            {114, Label, u""},
            {140, CheckBox, u"Open the result"},
            {141, CheckBox, u"Send the result by mail"},
            {142, CheckBox, u"Sign the result"},
            {115, Group, u"Note", {}, {250, 0, 420, 56}},
            {116, Label, u"", {}, {255, 10, 415, 52}},
        }},
    },
});
// clang-format on
