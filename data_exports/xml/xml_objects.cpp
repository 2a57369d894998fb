/*
 * Turns engine nodes into a tree of wrappers and writes that tree as nested XML elements. The
 * constructors build it from the top down, so a table has its lines, cells and their contents,
 * picture names included, before its first line is written. Write then fixes the order within an
 * element: start tag, properties or bare data, image, children, end tag. Subclasses vary this
 * through FilterProperty, WriteData and WriteChildren.
 */
#include "data_exports/xml/xml_objects.h"

#include "data_exports/xml/xml_exporter.h"
#include "frame/string_helpers.h"
#include "platform/base64.h"

namespace
{
template <class Child>
void CreateChildren(std::vector<Child>& children, CExportTypeXML& exporter, const CPropertyNode& list, CStringView name)
{
    list.EnumChildren(name, [&](const CPropertyNode& node) { children.emplace_back(exporter, node); });
}

template <class Child>
void WriteList(CXMLMarkup& out, CStringView element, const std::vector<Child>& children)
{
    out.StartLine(element);
    for (const Child& child : children)
        child.Write(out);
    out.EndLine(element);
}

CString WithLineEnds(CStringView html)
{
    CString text(html);
    // The markers become control characters, which AppendEscaped then handles: an LF marker ends
    // as a blank if 10 is one of the job's two codes and vanishes otherwise. Left alone, the
    // markers would be escaped and show as text.
    ReplaceAll(text, u"<!--CR-->", u"\r");
    ReplaceAll(text, u"<!--LF-->", u"\n");
    return text;
}
} // namespace

CXMLRvObject::CXMLRvObject(CExportTypeXML& exporter, const CPropertyNode& node, CXMLPicture picture,
                           CStringView typeName)
    : m_exporter(exporter), m_node(node), m_picture(std::move(picture)), m_sTypeName(typeName)
{
}

void CXMLRvObject::Write(CXMLMarkup& out) const
{
    WriteStartTag(out);
    if (m_exporter.IsOnlyTableData())
        WriteData(out);
    else
        WriteProperties(out, m_node);
    // Wrappers without a picture have an empty name. In mode None the element is still written,
    // but without an Image.
    if (!m_picture.fileName.empty() && m_exporter.GetPictureMode() != XMLPictureMode::None)
        WriteImage(out);
    WriteChildren(out);
    out.EndLine(GetElementName());
}

void CXMLRvObject::WriteStartTag(CXMLMarkup& out) const
{
    // Table cells pass no type name and so get no attribute; an extension also tells its subtype,
    // or a question mark if the node has none.
    if (m_sTypeName.empty())
        out.StartLine(GetElementName());
    else if (m_sTypeName == kExtensionTypeName)
        out.StartLine(GetElementName(), {{u"Type", m_sTypeName}, {u"SubType", m_node.GetString(u"Subtype", u"?")}});
    else
        out.StartLine(GetElementName(), {{u"Type", m_sTypeName}});
}

void CXMLRvObject::WriteProperties(CXMLMarkup& out, const CPropertyNode& list) const
{
    // WriteProperty calls back here for nested lists, so the subclass's filter applies at each
    // depth.
    list.EnumChildren([&](CStringView name, CStringView value, const CPropertyNode& child)
                      { WriteProperty(out, name, value, child); });
}

void CXMLRvObject::WriteProperty(CXMLMarkup& out, CStringView name, CStringView value, const CPropertyNode& child) const
{
    const PropertyForm form = FilterProperty(name);
    if (form == PropertyForm::Dropped)
        return;
    if (child.Exists())
    {
        // Kept in a variable of its own because element may be a view of it: a list named "3" is
        // written as "idx3".
        const CString numbered = ToInt(name) != 0 ? Concat({u"idx", name}) : CString();
        const CStringView element = numbered.empty() ? name : numbered;
        out.StartLine(element);
        WriteProperties(out, child);
        out.EndLine(element);
    }
    else if (form == PropertyForm::CData)
        out.CDataLines(name, value);
    else if (form == PropertyForm::WithLineEndMarkers)
        out.ValueLine(name, WithLineEnds(value));
    else
        out.ValueLine(name, value);
}

void CXMLRvObject::WriteImage(CXMLMarkup& out) const
{
    // Without a stream there are no bytes to embed, so even Inline mode then writes the file name.
    const bool isInline = m_picture.stream && m_exporter.GetPictureMode() == XMLPictureMode::Inline;
    std::uint64_t size = 0;
    CString base64;
    std::optional<CString> error;
    try
    {
        // Must come before the measures, which include the size; it stays 0 after a failure, and
        // the Image then begins with an Error element.
        if (m_picture.stream)
            size = WritePicture(isInline, base64);
    }
    catch (const CException& failure)
    {
        // The document says which picture is missing, and the export ends with the file and the reason.
        error = GetErrorMessage(failure);
        m_exporter.DoSetLastError(failure);
    }

    const CRect pixels = m_node.GetRect(u"Type Dependent Properties/Picture/Rect.Pixel");
    // One is added to both extents: a Width() of 99 is reported as 100 pixels.
    const CString measures = Format(u"<Size>%ld</Size><Width.Pixel>%d</Width.Pixel><Height.Pixel>%d</Height.Pixel>",
                                    size, pixels.Width() + 1, pixels.Height() + 1);
    out.StartLine(u"Image");
    if (error)
        out.ValueLine(u"Error", *error);
    if (isInline)
    {
        out.RawLine(measures);
        out.RawLine(u"<Data.MIME>\n" + base64);
        out.EndLine(u"Data.MIME");
    }
    else
        out.RawLine(Format(u"<Filename>%s</Filename>%s", m_picture.fileName, measures));
    out.EndLine(u"Image");
}

std::uint64_t CXMLRvObject::WritePicture(bool isInline, CString& base64) const
{
    if (isInline)
    {
        const CByteArray bytes = ReadWholeStream(*m_picture.stream);
        CBase64Coding::Encode(bytes, base64);
        return bytes.size();
    }
    const CString path = m_exporter.GetExportPath() + m_picture.fileName;
    const std::uint64_t size = WritePictureFile(*m_picture.stream, m_exporter.GetPictureFilePath(path));
    // Listed only after the write, so a file whose writing threw is not among the results.
    m_exporter.AddResultFile(path);
    return size;
}

CXMLRvObject::PropertyForm CXMLRvHTMLObj::FilterProperty(CStringView name) const
{
    return name == u"Text" ? PropertyForm::WithLineEndMarkers : PropertyForm::Escaped;
}

void CXMLRvTextParagraph::WriteData(CXMLMarkup& out) const
{
    out.ValueLine(u"Text", m_node.GetString(u"Text"));
}

CXMLRvText::CXMLRvText(CExportTypeXML& exporter, const CPropertyNode& node) : CXMLRvObject(exporter, node, {}, u"Text")
{
    CreateChildren(m_paragraphs, exporter, {node, kTypeDependentProperties}, u"Paragraph");
}

void CXMLRvText::WriteChildren(CXMLMarkup& out) const
{
    WriteList(out, u"Paragraphs", m_paragraphs);
}

CXMLRvObject::PropertyForm CXMLRvRTFText::FilterProperty(CStringView name) const
{
    // ValueLine would drop the text's line ends or turn them into blanks; a CDATA section keeps
    // them.
    return name == u"Text" ? PropertyForm::CData : PropertyForm::Escaped;
}

void CXMLRvRTFText::WriteData(CXMLMarkup& out) const
{
    out.ValueLine(u"Text", m_node.GetString(u"Type Dependent Properties/Text"));
}

// The same node describes the cell and its content, so it is passed on to CreateRvObject; null
// means a cell without content.
CXMLRvTableCell::CXMLRvTableCell(CExportTypeXML& exporter, const CPropertyNode& node)
    : CXMLRvObject(exporter, node, {}, {}), m_pContent(exporter.CreateRvObject(node))
{
}

CXMLRvObject::PropertyForm CXMLRvTableCell::FilterProperty(CStringView name) const
{
    // Paragraphs are left to the content's wrapper. Text is dropped only beside content of RTF
    // type, so other cells keep theirs, as does a cell without content.
    return DropIf(name == u"Paragraph" ||
                  (name == u"Text" && m_pContent && m_pContent->GetEngineType() == ObjectType::RTF));
}

void CXMLRvTableCell::WriteChildren(CXMLMarkup& out) const
{
    if (m_pContent)
        m_pContent->Write(out);
}

CXMLRvTableLine::CXMLRvTableLine(CExportTypeXML& exporter, const CPropertyNode& node)
    : CXMLRvObject(exporter, node, {}, GetLineTypeName(node.GetInt(u"InternalType/LineType", LineType::None)))
{
    CreateChildren(m_cells, exporter, node, u"Cell");
}

void CXMLRvTableLine::WriteChildren(CXMLMarkup& out) const
{
    WriteList(out, u"Cells", m_cells);
}

CXMLRvTable::CXMLRvTable(CExportTypeXML& exporter, const CPropertyNode& node)
    : CXMLRvObject(exporter, node, {}, u"Table")
{
    // The lines sit in the sublist of type dependent properties, while a line's cells hang
    // directly under its node.
    CreateChildren(m_lines, exporter, {node, kTypeDependentProperties}, u"Line");
}

void CXMLRvTable::WriteChildren(CXMLMarkup& out) const
{
    WriteList(out, u"Lines", m_lines);
}
