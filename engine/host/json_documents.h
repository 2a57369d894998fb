#pragma once

#include "engine/utility/property_tree.h"
#include "platform/files.h"

/// A file of JSON documents, read one at a time, each into a property list.
class CJsonDocuments
{
public:
    explicit CJsonDocuments(CStringView path);
    ~CJsonDocuments();

    /// Empty at the end of the file. Throws CException, with the byte offset, for what is malformed.
    CComPtr<CPropertyTree> ReadNext();

private:
    class CInput;

    std::unique_ptr<CInput> m_pInput;
};
