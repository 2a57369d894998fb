// The XMP metadata of a PDF/A document: the same facts as its document information, in the form PDF/A demands.
#pragma once

#include "components/pdf_engine/invoice.h"
#include "components/pdf_engine/pdf_settings.h"

#include <ctime>
#include <optional>

/// A moment as the document information writes it: "D:20261229101500Z".
std::string FormatPdfDate(std::time_t moment);

/// The packet, with the PDF/A-3b identification and, for a document with an invoice, its description and the
/// extension schema that declares the invoice's properties.
std::string MakeXmpPacket(const CPdfInformation& information, std::time_t moment,
                          const std::optional<CInvoiceProfile>& invoice);
