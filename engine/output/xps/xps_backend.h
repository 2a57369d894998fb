// The player's back end for XPS pages: paths and fills as geometry, texts as glyph runs of embedded fonts, pictures
// as PNG parts.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

class CPackageWriter;

class CXpsBackend : public IMetafileBackend
{
public:
    /// Pages become parts of the package, which must outlive this back end.
    static std::unique_ptr<CXpsBackend> Create(CPackageWriter& package);

    /// Writes the fonts and the document's structure. Throws CException when the package cannot be completed.
    virtual void Finish() = 0;
};
