// Paragraphs and runs of WordprocessingML, for text boxes and table cells alike.
#pragma once

#include "components/export_assembly/content.h"
#include "components/open_xml/xml_writer.h"

#include <functional>

/// Gives the relationship id of a hyperlink's address.
using LinkRelater = std::function<std::string(std::u16string_view address)>;

/// Writes a picture that stands in a run, inside its "w:r".
using PictureWriter = std::function<void(const CInlinePicture& picture)>;

void WriteRunProperties(CXmlWriter& xml, const CRunFormat& format, double characterSpacing = 0);

/// Line feeds become breaks and tabs tabs; what XML cannot hold is left out by the writer.
void WriteRunText(CXmlWriter& xml, std::u16string_view text);

/// Without spacing before or after; an empty paragraph takes the height of its mark's format.
void WriteParagraph(CXmlWriter& xml, const CParagraph& paragraph, const LinkRelater& relateLink,
                    const PictureWriter& writePicture);

/// The spacing and mark of a paragraph that takes no room, inside its "w:pPr".
void WriteCollapsedParagraphProperties(CXmlWriter& xml);

/// A paragraph that takes no room: what a cell or a page holds when it has nothing to show.
void WriteEmptyParagraph(CXmlWriter& xml);
