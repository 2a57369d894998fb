#pragma once

#include "frame/property_list.h"
#include "office_exports/rtf/rtf_numbering.h"

class CRvxExporter;

/// Lengths are in twips.
struct CRTFParagraphFormat
{
    enum class Alignment
    {
        Left,
        Right,
        Centered
    };

    Alignment alignment = Alignment::Left;
    std::int64_t leftIndent = 0, rightIndent = 0;
    std::int64_t spaceAfter = 0, lineDistance = 0;

    /// 0 outside a table, 1 in a table, 2 in a table within that.
    int nestingLevel = 0;

    bool endsParagraph = false;
    CStringView framePrefix = {};

    /// The bookmark that the paragraph's text leads to, if any. The field holds the text alone: paragraph
    /// keywords inside its group would end with it, and take the paragraph out of its table.
    int linkTarget = 0;

    CString Write(CStringView text) const;
};

/// Writes the paragraphs of report texts.
class CRTFParagraphWriter
{
public:
    CRTFParagraphWriter(const CRvxExporter& exporter, CRTFNumbering& numbering)
        : m_exporter(exporter), m_numbering(numbering)
    {
    }

    /// The format says where the paragraph stands; its alignment and spacing come from the node.
    CString WriteParagraph(const CPropertyNode& paragraph, CRTFParagraphFormat format) const;

    /// The paragraphs of a cell's type-dependent properties, at least one. The last is ended by the cell.
    CString WriteCellText(const CPropertyNode& properties, CRTFParagraphFormat format) const;

private:
    CString WriteCharFormat(const CFontDescription& description) const;
    CString WriteText(CStringView text) const;
    CString EncodeText(CStringView text) const;

    const CRvxExporter& m_exporter;
    CRTFNumbering& m_numbering;
};
