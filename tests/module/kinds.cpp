/*
 * Keeps one table of export kinds for the parameterised suites, which run a test for each entry
 * they are given. A suite hands the whole table, or a part picked by a predicate, to
 * testing::ValuesIn and takes its test names from the formats. An entry states what departs from
 * the defaults in CKind, so changing a default there changes the rows that leave it out. A new row
 * joins each suite that runs over the whole table.
 */
#include "tests/module/kinds.h"

#include <algorithm>

namespace
{
using enum CKind::Repeat;
using enum CKind::WithoutPages;
} // namespace

const std::vector<CKind>& AllKinds()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The initialisers must follow the order in which CKind declares its fields. The JQM
    // row gives two fields and so stands for Repeat::Same, WithoutPages::Nothing, a Resolution of
    // 150 to save and a fullDisk of 300.
    static const std::vector<CKind> kinds{
        {.format = "RTF",
         .extension = "rtf",
         .repeat = Stamped,
         .withoutPages = EmptyDocument,
         .cannotWrite = "Unable to write to "},
        {.format = "HTML",
         .extension = "htm",
         .pageFileOptions = {{"Export.AllInOneFile", "0"}},
         .secondPageFile = "00000002.htm"},
        {.format = "PDF", .extension = "pdf", .repeat = Stamped, .withoutPages = EmptyDocument, .cannotWrite = ""},
        {.format = "MHTML",
         .extension = "mht",
         .repeat = Counted,
         .withoutPages = EmptyDocument,
         .writesInAClosedFolder = false},
        {.format = "XML",
         .extension = "xml",
         .pageFileOptions = {{"Export.AllInOneFile", "0"}},
         .secondPageFile = "00000002.xml"},
        {.format = "PICTURE_BMP", .extension = "bmp", .secondPageFile = "00000002.bmp"},
        {.format = "PICTURE_JPEG", .extension = "jpg", .fullDisk = 0, .secondPageFile = "00000002.jpg"},
        {.format = "PICTURE_EMF", .extension = "emf", .fullDisk = 0, .secondPageFile = "00000002.emf"},
        {.format = "PICTURE_TIFF", .extension = "tif", .secondPageFile = "00000002.tif"},
        {.format = "PICTURE_MULTITIFF", .extension = "tif", .withoutPages = Fails},
        {.format = "TXT", .extension = "txt", .savedKey = "TXT.SeparatorChar", .savedValue = "|"},
        {.format = "XLS",
         .extension = "xls",
         .withoutPages = EmptyDocument,
         .cannotWrite = "The workbook cannot be created: "},
        {.format = "TTY",
         .extension = "prn",
         .savedKey = "TTY.AdvanceAfterPrint",
         .savedValue = "None",
         .packs = false,
         .asksForTheDestination = false,
         .secondPageFile = "00000002.prn"},
        {.format = "XPS",
         .extension = "xps",
         .repeat = Stamped, // each part of the package carries the time it was written
         .withoutPages = EmptyDocument,
         .savedKey = "",
         .savedValue = "",
         .fullDisk = 0,
         .writesInAClosedFolder = false},
        {.format = "XHTML",
         .extension = "htm",
         .repeat = Counted,
         .pageFileOptions = {{"Export.AllInOneFile", "0"}},
         .secondPageFile = "00000002.htm"},
        {.format = "PICTURE_PNG", .extension = "png", .fullDisk = 0, .secondPageFile = "00000002.png"},
        {.format = "TXT_LAYOUT",
         .extension = "txt",
         .savedKey = "TXT.SeparatorChar",
         .savedValue = "|",
         .pageFileOptions = {{"Export.AllInOneFile", "0"}},
         .secondPageFile = "00000002.txt"},
        {.format = "JQM", .extension = "htm"},
        {.format = "DOCX",
         .extension = "docx",
         .repeat = Stamped, // each part of the package carries the time it was written
         .withoutPages = EmptyDocument,
         .cannotWrite = "The document could not be written: ",
         .pageFileOptions = {{"DOCX.AllPagesOneFile", "0"}},
         .secondPageFile = "00000002.docx"},
        {.format = "SVG", .extension = "svg", .secondPageFile = "00000002.svg"},
        {.format = "PPTX",
         .extension = "pptx",
         .repeat = Stamped,
         .withoutPages = EmptyDocument,
         .cannotWrite = "The presentation could not be written: ",
         .writesInAClosedFolder = false},
        {.format = "HTML5", .extension = "htm", .repeat = Counted, .secondPageFile = "r2.htm"},
    };
    return kinds;
}

// Copies the matching rows in table order, so a caller can change its list without touching the
// shared table. A lambda without captures converts to the function pointer, one with captures does
// not.
std::vector<CKind> KindsWhere(bool (*test)(const CKind&))
{
    std::vector<CKind> kinds;
    std::ranges::copy_if(AllKinds(), std::back_inserter(kinds), test);
    return kinds;
}

// GoogleTest needs names that are unique in a suite and made of letters, digits and underscores,
// so a new format must fit that. The extension would not do: HTML, XHTML, JQM and HTML5 share htm.
std::string KindName(const testing::TestParamInfo<CKind>& info)
{
    return info.param.format;
}
