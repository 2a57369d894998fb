// What places content on the page: frames, text boxes and shapes. Positions are in twips.
#pragma once

#include "office_exports/rtf/rtf_numbering.h"

#include <optional>

struct CRTFShading
{
    /// The engine's patterns: 1 is a plain fill, 2 and above are hatchings.
    static constexpr int kPlain = 1;

    COLORREF foreground, background;
    int pattern;

    /// "vert", "horiz" and so on, behind the prefix; empty without a hatching.
    CString WritePattern(CStringView prefix) const;
};

struct CRTFOutline
{
    COLORREF color;
    std::int64_t width; ///< in 1/1000 mm
    /// The framed sides. A positioned frame draws only these; a text box has one outline for all four.
    bool top = true, bottom = true, left = true, right = true;
};

/// The box of an object, written as a positioned paragraph frame or as a text-box shape.
struct CRTFFrameFormat
{
    /// Ends the paragraph that is open, and then a plain one.
    static constexpr CStringView kEndOfFrames = u"\n\r\\par\n\r\\pard\\plain\\par";

    CRect box;
    std::optional<CRTFShading> shading = {};
    std::optional<CRTFOutline> outline = {};

    /// The keywords that put a paragraph into the frame.
    CString WritePositionedFrame(CRTFColorTable& colors) const;

    CString WrapPositioned(CRTFColorTable& colors, CStringView content) const;
    /// Shapes with a higher `zOrder` lie above those with a lower one.
    CString WrapTextBox(CStringView content, int zOrder) const;

    /// The text box alone, for the paragraph that is open: a shape keeps its place on the page whichever
    /// paragraph holds it, that of a positioned frame too.
    CString WriteTextBoxShape(CStringView content, int zOrder) const;
};

struct CRTFShape
{
    enum class Type
    {
        Ellipse = 3,
        Line = 20
    };

    Type type;
    CRect box; ///< of a line: from its start to its end
    std::optional<COLORREF> fill = {};
    std::optional<CRTFOutline> outline = {};

    CString Write(int zOrder) const;
};
