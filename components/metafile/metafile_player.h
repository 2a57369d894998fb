// Plays an enhanced metafile on a back end.
//
// The player knows the records that GDI writes for ordinary drawing: mapping modes, window and viewport, world
// transforms, saving and restoring the state, stock and created pens, brushes and fonts, text, lines, polygons,
// Bézier curves, rectangles, ellipses, arcs and pies, paths, clipping by rectangles, regions and paths, bitmaps and
// their transfers, gradients, and flood fills on back ends that keep the page's pixels. Records it does not know,
// and the EMF+ records in comments, are passed over.
#pragma once

#include "components/metafile/emf_reader.h"
#include "components/metafile/metafile_backend.h"

#include <functional>

struct CMetafileSize
{
    double width = 0, height = 0; ///< of the frame, in millimetres
};

/// The frame of the metafile. Throws CMetafileError when the bytes hold none.
CMetafileSize GetMetafileSize(CByteView emf);

/// Plays the metafile on nothing: throws CMetafileError, which names the offset of the record at fault, for the first
/// damaged record that a player would meet.
void CheckMetafile(CByteView emf);

class CMetafilePlayer
{
public:
    /// Answers the records that stand for a comment, or nothing to pass over it.
    using CommentResolver = std::function<std::optional<CByteArray>(const CEmfRecord& comment)>;

    explicit CMetafilePlayer(IMetafileBackend& backend) : m_backend(backend) {}

    void SetCommentResolver(CommentResolver resolver) { m_resolver = std::move(resolver); }

    /// Draws the whole metafile as one page. Throws CMetafileError for damaged records; what was drawn up to
    /// them is on the back end's page, which is not ended.
    void Play(CByteView emf);

private:
    IMetafileBackend& m_backend;
    CommentResolver m_resolver;
};
