// The electronic invoice that a PDF/A-3 document carries, and how its metadata names it.
#pragma once

#include "platform/types.h"

struct CInvoiceProfile
{
    CStringView fileName; ///< the name under which readers of the invoice look for it
    CStringView schemaNamespace;
    CStringView schemaPrefix;
    CStringView version;
    CString conformanceLevel;
    CStringView relationship; ///< of the file to the document, as a PDF name without the slash
};

/// Tells the generation and profile of the invoice from its XML: the document type and the guideline it names.
CInvoiceProfile RecognizeInvoice(std::string_view xml);
