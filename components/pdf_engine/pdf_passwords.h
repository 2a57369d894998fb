// The passwords of an encrypted document, as each level of encryption holds them.
//
// Both the PDF exporter, which refuses a password that the document could not carry before it starts one, and the
// PDF engine, which encrypts, encode them through EncodePassword.
#pragma once

#include "api/pdf_engine.h"

#include <optional>
#include <string>

/// AES-128 holds a password in PDFDocEncoding, into which viewers turn what the user types; AES-256 holds it in
/// UTF-8. None when AES-128 cannot hold a character of it: no viewer could open the document with that password.
std::optional<std::string> EncodePassword(CStringView password, PdfEncryptionLevel level);

/// Why the document cannot be encrypted at that level with these passwords; none when it can. An empty owner
/// password is one that nobody knows.
std::optional<CString> FindPasswordFault(CStringView userPassword, CStringView ownerPassword, PdfEncryptionLevel level);
