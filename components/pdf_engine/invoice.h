// The electronic invoice that a PDF/A-3 document carries, and how its metadata names it.
//
// Both the PDF exporter, which refuses an invoice before it starts a document, and the PDF engine, which embeds it,
// read the invoice through ReadInvoice.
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

/// The invoice file: its bytes as they stand, which the document carries, and what they are.
struct CInvoice
{
    CByteArray bytes;
    CInvoiceProfile profile;
};

/// Reads the invoice in the encoding that it begins with or declares, and tells its generation and profile from the
/// document type and the guideline it names. Throws CException, naming the file, what is wrong and where, for a file
/// that cannot be read or is not well-formed XML.
CInvoice ReadInvoice(CStringView path);
