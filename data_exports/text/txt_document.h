#pragma once

#include "data_exports/text/txt_objects.h"
#include "platform/archive.h"

#include <optional>

/// The wrappers of one page, in the order in which its objects arrived.
class CTXTLayouter
{
public:
    void AddObject(std::unique_ptr<CTXTRvObject> object) { m_objects.push_back(std::move(object)); }

    /// An empty line between two objects, none after the last.
    void Write(CString& out) const;

private:
    std::vector<std::unique_ptr<CTXTRvObject>> m_objects;
};

/// The output file of the table-data path. WriteHeader creates it; before that, and after a failure to create
/// it, pages write nothing. Close finishes it and can fail.
class CTXTDocument
{
public:
    CTXTDocument(CExportTypeTXT& exporter, CString fileName);

    /// Creates the file, lists it and writes the byte-order mark that the options ask for. Throws CFileException.
    void WriteHeader();
    void WritePage(const CTXTLayouter& page);
    void Close();

    const CString& GetFileName() const { return m_sFileName; }

private:
    CExportTypeTXT& m_exporter;
    CString m_sFileName;
    std::optional<CArchive> m_archive;
    CString m_sPageText;
};
