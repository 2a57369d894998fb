// Reads XML one tag at a time, without building a tree: the sheets and string tables of a workbook can be large.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Raised for markup that is not well-formed enough to read on.
struct CMalformedXml
{
    const char* reason;
};

class CXmlPull
{
public:
    enum class Event
    {
        Start,
        End,
        Text,
        Done
    };

    explicit CXmlPull(std::string_view xml) : m_xml(xml) {}

    /// The next start tag, end tag or piece of text. A tag that closes itself gives its end tag next.
    Event Next();

    /// The tag's name without its prefix, for Start and End.
    std::string_view Name() const { return m_name; }

    /// The text with its references resolved, for Text.
    const std::string& Text() const { return m_text; }

    /// An attribute of the current start tag, by its name without prefix; none when the tag has no such one.
    std::optional<std::string> Attribute(std::string_view name) const;

private:
    void ReadTag();
    void Skip(std::string_view end);

    std::string_view m_xml;
    std::size_t m_nAt = 0;
    std::string_view m_name;
    std::string m_text;
    std::vector<std::pair<std::string_view, std::string_view>> m_attributes;
    bool m_bPendingEnd = false;
};

/// Resolves "&amp;", "&#233;" and the other references; throws CMalformedXml for one that is not. Line ends
/// become line feeds, as a parser of XML 1.0 delivers them: CR LF and a lone CR alike. A CR that a reference
/// gives ("&#13;") stays.
void AppendDecoded(std::string& out, std::string_view text);

/// The text with its line ends turned into line feeds, and nothing else changed.
void AppendLineEnds(std::string& out, std::string_view text);
