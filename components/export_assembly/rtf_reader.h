// Reads an RTF text into formatted paragraphs, so that it lands in a document as text and not as an embedded file.
#pragma once

#include "components/export_assembly/content.h"

/// Knows character formats (font, size, colour, bold, italic, underline, strike-out), alignment, paragraphs, line
/// breaks, tabs, Unicode escapes, code pages and pictures, which stand in their lines; skips objects and the other
/// destinations. Never throws for what the text holds; a text that is no RTF reads as one plain paragraph.
std::vector<CParagraph> ReadRtfParagraphs(std::string_view rtf, const CRunFormat& defaultFormat);
