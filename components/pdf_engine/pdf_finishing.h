// The last pass over a document: what Cairo cannot write itself.
#pragma once

#include "components/pdf_engine/pdf_settings.h"

class CPdfFontUses;

/// Reads the pages that Cairo wrote and writes the document as the settings ask: its information, printable links,
/// the fonts it carries, bookmarks, the first view and the transitions, PDF/A with its invoice, the compression and
/// the encryption. Throws CException on any failure.
void WriteFinishedDocument(CStringView pages, CStringView output, const CPdfSettings& settings,
                           const CPdfFontUses& fonts);
