// What the painter's parts share: the job, the text layout and the pictures read so far.
#pragma once

#include "components/metafile/cairo/text_layout.h"
#include "engine/drawing/canvas.h"
#include "engine/drawing/painter.h"

#include <unordered_map>

struct CPainter::CState
{
    explicit CState(CPaintJob paintJob) : job(std::move(paintJob)) {}

    void PaintObject(CCanvas& canvas, const CPropertyEntry& object);
    void PaintTable(CCanvas& canvas, const CPropertyEntry& properties);
    void PaintCell(CCanvas& canvas, const CPropertyEntry& cell);
    void PaintFrame(CCanvas& canvas, const CPropertyEntry& cell);
    void PaintPicture(CCanvas& canvas, const CPropertyEntry& object, const CRect& box);

    /// The paragraphs under `properties`, each in its own rectangle or else in `box`.
    void PaintParagraphs(CCanvas& canvas, const CPropertyEntry& properties, const CRect& box, int verticalAlignment,
                         int rotation, std::int64_t padding);
    void PaintPlainText(CCanvas& canvas, CStringView plain, const CRect& box);

    CPaintJob job;
    CTextLayout text;
    /// A picture file that the report names: a metafile as it stands, anything else as a packed bitmap.
    struct CPicture
    {
        bool isMetafile = false;
        CByteArray bytes = {};
    };
    std::unordered_map<CString, CPicture> pictures; ///< by file name
};

/// The sides of a "Frame" list that have a width, each centred on its edge of `rect`.
void PaintFrameSides(CCanvas& canvas, const CPropertyEntry& frame, const CRect& rect);

/// The rectangle that an object paints into: its paint rectangle, else its own.
CRect GetPaintRect(const CPropertyEntry& object);
