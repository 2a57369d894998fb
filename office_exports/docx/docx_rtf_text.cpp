#include "office_exports/docx/docx_rtf_text.h"

#include "frame/engine_temp_file.h"
#include "platform/files.h"
#include "platform/text.h"

namespace
{
constexpr CStringView kLooseEnding = u"\\fs0  \\par{}";
constexpr CStringView kEnding = u"\\fs0\\par{}";
} // namespace

COpenXmlRTFText::COpenXmlRTFText(COfficeExporter& owner, const CPropertyNode& node, bool inCell)
    : COfficeRvObject(owner, node, inCell), m_docx(static_cast<CExpOpenXml&>(owner))
{
}

CString COpenXmlRTFText::RepairEnding(CString rtf)
{
    const std::size_t length = rtf.size();
    const std::size_t loose = rtf.find(kLooseEnding, length > 13 ? length - 13 : 0);
    if (loose != CString::npos)
        rtf = rtf.substr(0, loose) + CString(kEnding) + u"}";
    else if (!rtf.empty() && rtf.find(kEnding, length > 11 ? length - 11 : 0) == CString::npos)
        rtf.insert(rtf.size() - 1, kEnding);
    ReplaceAll(rtf, u"\\u173\\'ad", u"\\-");
    return rtf;
}

std::string COpenXmlRTFText::EscapeToAscii(CStringView rtf)
{
    std::string ascii;
    ascii.reserve(rtf.size());
    for (const char16_t unit : rtf)
    {
        if (unit < 0x80)
            ascii += static_cast<char>(unit);
        else
            ascii += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
    }
    return ascii;
}

void COpenXmlRTFText::Write()
{
    COpenXmlDll& assembly = m_docx.Assembly();
    const CString source = RepairEnding(TypeDependent().GetString(u"Text"));
    if (source.empty())
    {
        if (IsInCell())
            assembly.AddDummyToCell(m_docx.GetJob());
        return;
    }
    const CTemporaryFile file(CreateEngineTempFile(u"rtf"));
    m_docx.DebugLog(Trace::Plain, u"Writing temp rtf file(%s) with content:'%s'", file.GetPath(), source);
    WriteWholeFile(file.GetPath(), {AsBytes(EscapeToAscii(source))});
    if (IsInCell())
        assembly.AddRtfTextToCell(m_docx.GetJob(), file.GetPath().c_str(), true);
    else
    {
        RectRecord record;
        InitRectRecord(record);
        FillRect(m_rect, record.left, record.top, record.right, record.bottom);
        record.page = m_docx.GetRecordPage();
        assembly.AddRtfText(m_docx.GetJob(), file.GetPath().c_str(), &record);
    }
}
