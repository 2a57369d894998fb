// The fonts of a finished document as its texts asked for them: left out, or embedded whole.
#pragma once

class CPdfFontUses;
class QPDF;

/// Leaves out, or embeds whole, the document's fonts as their texts asked. Only fonts in the Western code page are
/// touched: a viewer finds their glyphs by the characters' names, which the glyphs of any other font lack.
void ApplyFontChoices(QPDF& pdf, const CPdfFontUses& fonts);
