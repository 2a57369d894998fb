#pragma once

#include "xhtml_exports/xhtml/xhtml_document.h"

/// One page file of the HTML5 export: a fragment for the viewer, which carries the report's project key.
class CHTML5Document final : public CXHTMLDocument
{
public:
    using CXHTMLDocument::CXHTMLDocument;

    int WriteHeader(bool head) override;
};
