// Pictures in a BIFF8 book, as drawing records.
#pragma once

#include "components/spreadsheet/biff_fields.h"
#include "components/spreadsheet/book.h"

/// The globals' DRAWINGGROUP record, which holds every picture of the book; nothing when no sheet places one.
void WriteDrawingGroup(CRecordStream& stream, const CBook& book);

/// The sheet's DRAWING and OBJ records, where it places pictures. Drawings are numbered from 1, in the order of the
/// sheets that place pictures.
void WriteDrawing(CRecordStream& stream, const CBook& book, const CSheet& sheet, std::uint32_t drawing);
