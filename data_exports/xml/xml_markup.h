#pragma once

#include "platform/archive.h"

/// Writes the lines of an XML export into its file. Whatever the texts hold, the result is well-formed.
///
/// The bytes are fixed, since people parse these files with tools of their own: no indentation, CR LF line ends,
/// quotes left as they are in element content.
class CXMLMarkup
{
public:
    struct CAttribute
    {
        CStringView name, value;
    };

    /// The job's two code characters become blanks.
    CXMLMarkup(CStringView path, int lineBreakCode, int tabCode);

    void StartLine(CStringView element, std::initializer_list<CAttribute> attributes = {});
    void EndLine(CStringView element);
    void ValueLine(CStringView element, CStringView text);

    /// The text as it stands, in a CDATA section on lines of its own.
    void CDataLines(CStringView element, CStringView text);

    /// Markup that is known to be well-formed, and a line end.
    void RawLine(CStringView markup);

    /// Hands the lines written so far to the file's buffer.
    void Flush();
    void Close();

private:
    void AppendName(CStringView name);
    void AppendEscaped(CStringView text, bool inAttribute = false);
    void AppendStartTag(CStringView element);
    void FinishLine();

    CArchive m_archive;
    int m_nLineBreakCode, m_nTabCode;
    /// UTF-8.
    std::string m_sPending;
};
