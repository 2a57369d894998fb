// The texts of the HTML5 export: a paragraph that links to an anchor jumps to it in the page file that holds it.
#pragma once

#include "xhtml_exports/xhtml/xhtml_text.h"

class CHTML5RvTextParagraph final : public CXHTMLRvTextParagraph
{
public:
    using CXHTMLRvTextParagraph::CXHTMLRvTextParagraph;

protected:
    CString WriteSourceLink(CStringView text, CStringView className, int source) const override;
};

class CHTML5RvText final : public CXHTMLRvText
{
public:
    using CXHTMLRvText::CXHTMLRvText;

protected:
    std::unique_ptr<CXHTMLRvTextParagraph> CreateParagraph(const CPropertyNode& node) override;
};
