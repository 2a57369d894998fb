// The names of files that hold one page each.
#pragma once

#include "platform/types.h"

/// Replaces every "%d" in the file's name (not in its folder) by the number. A name is never a format: any other
/// percent sign stays.
CString InsertPageNumber(CStringView name, int page);

/// The file of a page, counted from 1, when each page gets a document of its own: the target with its "%d" filled in;
/// without one, the target for the first page and the number in eight digits with the target's extension for the rest.
/// A page's file never takes the first page's name: where the number gives that name, the first page's name followed
/// by "-" and the number is the page's.
CString GetPageDocumentPath(CStringView folder, CStringView file, int page);

/// The same for pictures, as a bare name: only the first "%d" counts, an empty name is "export", and a name that is
/// made up here takes the given extension.
CString GetPagePictureName(CStringView file, int page, CStringView extension);
