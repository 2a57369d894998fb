// Signing a finished result: one algorithm, and what differs between the three exporters that sign.
#pragma once

#include "frame/options/export_options.h"
#include "frame/signing/signature_products.h"

struct CSigningRules
{
    CStringView className; ///< in trace lines

    /// SignedPDF signs the document in place, in the format "pdf" only. The others put a file beside it.
    SignatureSelector selector;

    std::vector<CStringView> digiSealFormats = {};
    int captionText = 0; ///< of the questions and warnings
    int eSiqiaFileType = 0;

    /// Whether the e.siqia API has succeeded only when it says exactly so, or whenever it reports no error.
    bool eSiqiaNeedsExactSuccess = false;

    /// A format that may take the product's last status.
    CStringView eSiqiaCancelTrace = {};
};

const CSigningRules& GetPDFSigningRules();
const CSigningRules& GetPictureSigningRules();
const CSigningRules& GetTextSigningRules();

/// The body of an exporter's SignResult. Signs "Export.Path" followed by "Export.File". A format that replaces the
/// document changes `outputName` and the result-file list; a detached signature is appended to the list.
/// A failure never loses the document.
bool SignExportResult(CRvxExporter& exporter, const CSigningRules& rules, const CRvExportOptions& options,
                      CString& outputName);
