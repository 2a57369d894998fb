// An RTF text of the engine, handed to the assembly as a file of its own.
#pragma once

#include "office_exports/docx/docx_exporter.h"
#include "office_exports/office_objects.h"

class COpenXmlRTFText final : public COfficeRvObject
{
public:
    COpenXmlRTFText(COfficeExporter& owner, const CPropertyNode& node, bool inCell);
    void Write() override;

    /// Closes the text the way the assembly expects its last paragraph, and spells soft hyphens as RTF does.
    static CString RepairEnding(CString rtf);

    /// Characters beyond ASCII as RTF's Unicode escapes, so that no code page loses them.
    static std::string EscapeToAscii(CStringView rtf);

private:
    CExpOpenXml& m_docx;
};
