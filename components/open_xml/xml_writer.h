#pragma once

#include "platform/types.h"

#include <concepts>
#include <functional>

class CXmlWriter;

/// An open element, which ends when this object goes. Its attributes come before anything that is written into it.
///
///     xml.Element("w:sz").Attribute("w:val", 20);    // <w:sz w:val="20"/>
///     auto run = xml.Element("w:r");                 // open until the end of the block
class CXmlElement
{
public:
    CXmlElement(const CXmlElement&) = delete;
    CXmlElement& operator=(const CXmlElement&) = delete;
    ~CXmlElement();

    template <class... Value>
    CXmlElement& Attribute(std::string_view name, const Value&... value);
    template <class Value>
    CXmlElement& Text(const Value& text);

private:
    friend class CXmlWriter;
    explicit CXmlElement(CXmlWriter& writer) : m_writer(writer) {}

    CXmlWriter& m_writer;
};

/// Writes well-formed UTF-8 XML, without indentation, through a buffer.
///
/// Names are literals. Values are escaped, and characters that XML cannot hold are left out. The output is called
/// only by Start, Element, Markup and Flush, which pass on its exceptions; nothing is complete before Flush.
class CXmlWriter
{
public:
    using Output = std::function<void(std::string_view bytes)>;

    explicit CXmlWriter(Output output) : m_output(std::move(output)) {}

    void Declaration();

    CXmlElement Element(std::string_view name);

    /// For an element that stays open longer than a block.
    CXmlWriter& Start(std::string_view name);
    void End();

    CXmlWriter& Attribute(std::string_view name, CStringView value);
    CXmlWriter& Attribute(std::string_view name, std::string_view utf8);
    template <std::integral Integer>
    CXmlWriter& Attribute(std::string_view name, Integer value)
    {
        return IntegerAttribute(name, static_cast<std::int64_t>(value));
    }

    /// Rounded to that many decimals, without trailing zeros.
    CXmlWriter& Attribute(std::string_view name, double value, int decimals);

    CXmlWriter& Text(CStringView text);
    CXmlWriter& Text(std::string_view utf8);

    void Flush();

private:
    CXmlWriter& IntegerAttribute(std::string_view name, std::int64_t value);
    void BeginAttribute(std::string_view name);
    void CloseStartTag();
    void FlushIfFull();

    Output m_output;
    std::string m_buffer;
    std::vector<std::string_view> m_openElements;
    bool m_bInStartTag = false;
};

/// Appends the number rounded to that many decimals, without trailing zeros; one that is not finite is 0.
void AppendDecimal(std::string& out, double value, int decimals);

inline CXmlElement::~CXmlElement()
{
    m_writer.End();
}

template <class... Value>
CXmlElement& CXmlElement::Attribute(std::string_view name, const Value&... value)
{
    m_writer.Attribute(name, value...);
    return *this;
}

template <class Value>
CXmlElement& CXmlElement::Text(const Value& text)
{
    m_writer.Text(text);
    return *this;
}
