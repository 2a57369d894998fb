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

struct CPdfFonts
{
    PdfFontMode mode = PdfFontMode::Subsets;
    std::vector<CString> excluded; ///< face names that are never embedded, whatever the mode

    /// Whether texts in the face go without their font, unembedded. PDF/A embeds every font.
    bool LeavesOut(CStringView face, bool pdfA) const;
    /// Whether the whole font is embedded rather than the glyphs in use.
    bool EmbedsWhole() const;
};

/// How the page pictures are laid on the paper.
struct CPdfPlacement
{
    bool fitText = true;           ///< a text takes the width that its picture gives it
    bool fitToPage = true;         ///< a drawing beyond its frame is made smaller to fit the page
    bool exactPositioning = false; ///< each glyph stands where the picture puts it
};

struct CPdfNavigation
{
    PdfPageMode pageMode = PdfPageMode::PageOnly;
    int transition = 0; ///< 0, or the number of a transition of kPdfTransitions from 1
    bool addOutline = true;
    int maxOutlineDepth = 2;
};

struct CPdfSettings
{
    CPdfInformation information;
    CPdfFonts fonts;
    CPdfPlacement placement;
    CPdfNavigation navigation;
    bool createLinks = true;
    int jpegQuality = 75;
    PdfCompression compression = PdfCompression::Flate;
    CPdfEncryption encryption;
    bool pdfA = false;
    CString invoicePath;          ///< the invoice XML that a PDF/A document carries
    bool externalInvoice = false; ///< another program embeds the invoice

    /// False when the key is not one that a document acts on, or the value is not one it knows.
    bool Set(CStringView key, CStringView value);

private:
    /// The fonts, the placement on the paper and the navigation.
    bool SetLayoutOption(CStringView key, CStringView value);
};
