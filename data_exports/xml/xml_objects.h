// The wrappers that write report objects as XML elements. One lives no longer than its page's description.
#pragma once

#include "data_exports/xml/xml_markup.h"
#include "frame/property_list.h"
#include "platform/stream.h"

// Turns report objects, held as property nodes, into XML elements. Write is the one public way out
// and is not virtual; the derived classes vary its result through the type name they pass up and
// through virtual hooks for the element's name, the form of each property, table data and child
// elements. Texts, tables, lines and cells hold further wrappers, so a table reaches its cells by
// way of its lines. Each wrapper refers to an exporter that must outlive it.
class CExportTypeXML;

/// An object's picture: a stream still to be written, or only the name of a file written before.
struct CXMLPicture
{
    CComPtr<IStream> stream;
    CString fileName;
};

/// The base of the family, and itself the wrapper of extension objects that have no class of their own.
class CXMLRvObject
{
public:
    CXMLRvObject(CExportTypeXML& exporter, const CPropertyNode& node, CXMLPicture picture = {},
                 CStringView typeName = kExtensionTypeName);
    // The declared destructor suppresses the implicit move, so it is asked for here, which also
    // deletes copying. The vectors of paragraphs, cells and lines need the move to grow, and a
    // cell's unique_ptr could not be copied anyway.
    CXMLRvObject(CXMLRvObject&&) = default;
    // Has to be virtual because a cell deletes its content through a pointer to this base.
    virtual ~CXMLRvObject() = default;

    void Write(CXMLMarkup& out) const;

    int GetEngineType() const { return m_node.GetInt(u"Type"); }

protected:
    enum class PropertyForm
    {
        Dropped,
        Escaped,
        CData,
        WithLineEndMarkers
    };

    virtual CStringView GetElementName() const { return u"Object"; }
    // An override replaces this answer entirely, so it must itself return Escaped for names it
    // does not treat specially. DropIf does that: in a table "Line" gives Dropped and any other
    // name Escaped.
    virtual PropertyForm FilterProperty(CStringView /*name*/) const { return PropertyForm::Escaped; }

    /// What stands for the properties when only table data is exported.
    virtual void WriteData(CXMLMarkup& /*out*/) const {}
    virtual void WriteChildren(CXMLMarkup& /*out*/) const {}

    static PropertyForm DropIf(bool dropped) { return dropped ? PropertyForm::Dropped : PropertyForm::Escaped; }

    // Being a reference, it rules out assignment: vector operations that shift elements, such as
    // erase, will not compile for these wrappers.
    CExportTypeXML& m_exporter;
    CPropertyNode m_node;

private:
    static constexpr CStringView kExtensionTypeName = u"RvXObject";

    void WriteStartTag(CXMLMarkup& out) const;
    void WriteProperties(CXMLMarkup& out, const CPropertyNode& list) const;
    void WriteProperty(CXMLMarkup& out, CStringView name, CStringView value, const CPropertyNode& child) const;
    void WriteImage(CXMLMarkup& out) const;
    std::uint64_t WritePicture(bool isInline, CString& base64) const;

    CXMLPicture m_picture;
    // Only a view, so the text behind it must outlive the wrapper, as constants and literals do.
    CStringView m_sTypeName; ///< empty for an element without a Type attribute
};

/// The objects that differ from the base in nothing but their name.
template <const CStringView& typeName>
class CXMLRvNamedObject : public CXMLRvObject
{
public:
    CXMLRvNamedObject(CExportTypeXML& exporter, const CPropertyNode& node, CXMLPicture picture = {})
        : CXMLRvObject(exporter, node, std::move(picture), typeName)
    {
    }
};

namespace XMLTypeName
{
// The template takes its name by reference, which makes the address part of the type. With inline
// there is one address in the whole program, so CXMLRvLine is the same class wherever this header
// is included.
inline constexpr CStringView Rectangle = u"Rectangle", Drawing = u"Drawing", Line = u"Line", Ellipse = u"Ellipse",
                             Barcode = u"Barcode";
}

using CXMLRvRectangle = CXMLRvNamedObject<XMLTypeName::Rectangle>;
using CXMLRvDrawing = CXMLRvNamedObject<XMLTypeName::Drawing>;
using CXMLRvLine = CXMLRvNamedObject<XMLTypeName::Line>;
using CXMLRvEllipse = CXMLRvNamedObject<XMLTypeName::Ellipse>;
using CXMLRvBarcode = CXMLRvNamedObject<XMLTypeName::Barcode>;

class CXMLRvHTMLObj final : public CXMLRvNamedObject<Subtype::HTML>
{
public:
    using CXMLRvNamedObject::CXMLRvNamedObject;

private:
    PropertyForm FilterProperty(CStringView name) const override;
};

class CXMLRvTextParagraph final : public CXMLRvObject
{
public:
    // The last {} is an empty type name; leaving it out would bring in the default, u"RvXObject".
    CXMLRvTextParagraph(CExportTypeXML& exporter, const CPropertyNode& node) : CXMLRvObject(exporter, node, {}, {}) {}

private:
    CStringView GetElementName() const override { return u"Paragraph"; }
    void WriteData(CXMLMarkup& out) const override;
};

class CXMLRvText final : public CXMLRvObject
{
public:
    CXMLRvText(CExportTypeXML& exporter, const CPropertyNode& node);

private:
    PropertyForm FilterProperty(CStringView name) const override { return DropIf(name == u"Paragraph"); }
    void WriteChildren(CXMLMarkup& out) const override;

    std::vector<CXMLRvTextParagraph> m_paragraphs;
};

class CXMLRvRTFText : public CXMLRvObject
{
public:
    CXMLRvRTFText(CExportTypeXML& exporter, const CPropertyNode& node, CStringView typeName = u"RTFText")
        : CXMLRvObject(exporter, node, {}, typeName)
    {
    }

private:
    PropertyForm FilterProperty(CStringView name) const override;
    void WriteData(CXMLMarkup& out) const override;
};

class CXMLRvRTFPlainText final : public CXMLRvRTFText
{
public:
    CXMLRvRTFPlainText(CExportTypeXML& exporter, const CPropertyNode& node)
        : CXMLRvRTFText(exporter, node, u"RTFPlainText")
    {
    }

private:
    // Takes the place of the filter in CXMLRvRTFText instead of adding to it, while WriteData is
    // still inherited.
    PropertyForm FilterProperty(CStringView name) const override { return DropIf(name == u"Paragraph"); }
};

class CXMLRvTableCell final : public CXMLRvObject
{
public:
    CXMLRvTableCell(CExportTypeXML& exporter, const CPropertyNode& node);

private:
    CStringView GetElementName() const override { return u"Cell"; }
    PropertyForm FilterProperty(CStringView name) const override;
    void WriteChildren(CXMLMarkup& out) const override;

    std::unique_ptr<CXMLRvObject> m_pContent;
};

class CXMLRvTableLine final : public CXMLRvObject
{
public:
    CXMLRvTableLine(CExportTypeXML& exporter, const CPropertyNode& node);

private:
    CStringView GetElementName() const override { return u"Line"; }
    PropertyForm FilterProperty(CStringView name) const override { return DropIf(name == u"Cell"); }
    void WriteChildren(CXMLMarkup& out) const override;

    std::vector<CXMLRvTableCell> m_cells;
};

class CXMLRvTable final : public CXMLRvObject
{
public:
    CXMLRvTable(CExportTypeXML& exporter, const CPropertyNode& node);

private:
    PropertyForm FilterProperty(CStringView name) const override { return DropIf(name == u"Line"); }
    void WriteChildren(CXMLMarkup& out) const override;

    std::vector<CXMLRvTableLine> m_lines;
};
