// Page pictures for reports that stand as their metafiles, as an engine records them.
#pragma once

#include <string>
#include <vector>

struct CPagePicture
{
    double width = 210, height = 297; ///< millimetres
    std::vector<std::string> texts;   ///< UTF-8, one a line from the top left
    bool boldFirstLine = false;
    std::string overlay; ///< drawn where the first text starts
};

/// The metafile's bytes: a framed box and the texts, 10 mm apart.
std::string RecordPagePicture(const CPagePicture& picture);

/// A page of the report whose picture is the file `metafile`, beside the report.
std::string MetafilePageJson(const std::string& metafile, bool landscape = false);

/// A script for the sandbox's Python: the leftmost and rightmost ink of each band of a picture at 96 dpi, in
/// millimetres, a line "left right" (or "none") for each band given after the picture's path as "top bottom".
extern const char* const kInkColumns;
