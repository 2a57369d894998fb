// One MIME multipart/related file that holds an XHTML document and the pictures it refers to: the document as
// quoted-printable text, each picture in Base64 under "cid:" and its file name.
#pragma once

#include "platform/types.h"

/// A line of the document as quoted-printable output lines, each ending in CR LF: every "=" is escaped, and a line
/// that is too long is cut with soft line breaks that never split an escape or a surrogate pair.
CString EncodeQuotedPrintableLine(CStringView line);

/// Writes `target` from the finished document `source` and the pictures, in their order. Throws CFileException
/// when a file cannot be read or written; the pictures are left where they are, for the caller to remove.
void WriteMHTML(CStringView source, CStringView target, const CStringList& pictures);
