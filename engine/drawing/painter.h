// The engine's painter: report objects, as their descriptions say, drawn into an enhanced metafile.
//
// It knows texts (font, colour, alignment, wrapping, rotation, the job's line-break and tab code characters,
// hyperlink markup shown as its link text), fills and frames, lines, rectangles, ellipses, tables and pictures.
// Lengths are recorded in 1/1000 mm, as the descriptions give them.
#pragma once

#include "api/font_description.h"
#include "engine/utility/property_tree.h"

#include <functional>
#include <memory>

struct CPaintJob
{
    char16_t lineBreak = 182, tab = 9;
    CFontDescription defaultFont;
    /// The bytes of a picture file that the report names. Throws CException.
    std::function<CByteArray(CStringView name)> readFile;
};

/// The job's code characters and default font, from its description.
CPaintJob DescribePaintJob(const CPropertyEntry& job);

class CPainter
{
public:
    explicit CPainter(CPaintJob job);
    ~CPainter();
    CPainter(const CPainter&) = delete;
    CPainter& operator=(const CPainter&) = delete;

    /// The page's objects on a sheet of the page's size. Throws CException for a picture that cannot be read.
    CByteArray PaintPage(const CPropertyEntry& page);

    /// One object alone, on a sheet of its own rectangle's size.
    CByteArray PaintObject(const CPropertyEntry& object);

private:
    struct CState;
    std::unique_ptr<CState> m_pState;
};
