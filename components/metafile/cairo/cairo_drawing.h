// The player's shapes, drawn through Cairo: what the pixel and the PDF back end do alike. The context counts in
// millimetres of the page.
#pragma once

#include "components/metafile/metafile_backend.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class CTextLayout;

/// How far a surface lets coordinates reach, in millimetres either way; none for one that takes any.
using CReach = std::optional<double>;

/// The point brought within the reach; a coordinate that is not a number becomes 0.
CPointF BringWithin(CPointF point, CReach reach);

void SetCairoColor(cairo_t* cr, COLORREF color, std::uint8_t alpha = 255);

/// The path as the context's current path, with its fill rule.
void SetCairoPath(cairo_t* cr, const CMetaPath& path, CReach reach);

/// In the colour, as hatch lines over the background, or as the pattern's tile repeated from the page's origin.
void FillCairoPath(cairo_t* cr, const CMetaPath& path, const CFillStyle& style, CReach reach);

/// In the style's colour, dashes, caps and joins, never thinner than `thinnest`.
void StrokeCairoPath(cairo_t* cr, const CMetaPath& path, const CStrokeStyle& style, double thinnest, CReach reach);

/// Moves the context into the run's own space: from its origin along its baseline, turned and stretched with it.
/// Call between cairo_save and cairo_restore.
void EnterTextRun(cairo_t* cr, const CTextRun& run, CPointF origin, double stretch);

/// The laid-out text, from the baseline's start in the run's own space.
void ShowCairoLayout(cairo_t* cr, CTextLayout& layout, const CFontSpec& font, CStringView text);

/// The picture over its pixel grid as the placement maps it onto the page: each pixel a sharp square, or smoothed.
/// A padded picture repeats its edge pixels outwards, so that its edges do not fade into the page.
void PaintCairoImage(cairo_t* cr, cairo_surface_t* picture, const CMetaImage& image, const CAffine& placement,
                     bool sharp, bool padded);
