// What a document of the PDF engine module is asked to be.
#pragma once

#include "api/pdf_engine.h"

struct CPdfInformation
{
    CString title, author, subject, keywords, producer;
};

struct CPdfEncryption
{
    bool enabled = false;
    PdfEncryptionLevel level = PdfEncryptionLevel::AES256;
    CString ownerPassword, userPassword;
    bool allowPrinting = false, allowChanging = false, allowCopying = false;
};

struct CPdfSettings
{
    CPdfInformation information;
    bool createLinks = true;
    int jpegQuality = 75;
    PdfCompression compression = PdfCompression::Flate;
    CPdfEncryption encryption;
    bool pdfA = false;
    CString invoicePath;          ///< the invoice XML that a PDF/A document carries
    bool externalInvoice = false; ///< another program embeds the invoice

    /// False when the key is not one that a document acts on, or the value is not one it knows.
    bool Set(CStringView key, CStringView value);
};
