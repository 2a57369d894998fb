#include "frame/options/export_options.h"

#include "frame/exporter.h"
#include "platform/string_archive.h"

CStringView MaskSecret(CStringView key, CStringView value)
{
    return Contains(key, u"Password") ? u"*****" : value;
}

CString CRvExportOptions::GetOption(CStringView key) const
{
    const auto found = m_mapValues.find(key);
    return found == m_mapValues.end() ? CString() : found->second;
}

int CRvExportOptions::GetInt(CStringView key) const
{
    return ToInt(GetOption(key));
}

bool CRvExportOptions::IsExactly(CStringView key, CStringView text) const
{
    return GetOption(key) == text;
}

void CRvExportOptions::SetOption(CStringView key, CStringView value)
{
    m_mapValues.insert_or_assign(CString(key == u"Export.Mail.To" ? Key::MailTo : key), CString(value));
}

void CRvExportOptions::SetOption(CStringView key, int value)
{
    m_mapValues.insert_or_assign(CString(key), Format(u"%d", value));
}

void CRvExportOptions::Dump() const
{
    m_owner.DebugLog(Trace::Enter, u"Options:Dump");
    for (const auto& [key, value] : m_mapValues)
        m_owner.DebugLog(Trace::Plain, u"%s='%s'", key, MaskSecret(key, value));
    m_owner.DebugLog(Trace::Leave, u"->done");
}

void CRvExportOptions::SetDefaultValues()
{
    m_owner.DebugLog(Trace::Enter, u"%s:SetDefaultValues()", m_layout.defaultsTraceName);
    m_mapValues.clear();
    SetOptions(
        {Key::ShowResultAvailable, Key::OptionsButtonAvailable, Key::SendAsMailAvailable, Key::SaveAsZIPAvailable},
        u"1");
    SetOptions(
        {{Key::SignResultAvailable, u"0"}, {Key::SaveAsZIP, u"0"}, {Key::ZIPFile, u"export.zip"}, {Key::ZIPPath, u""}});
    SetOwnDefaults();
    Dump();
    m_owner.DebugLog(Trace::Leave, u"->%d", 0);
}

void CRvExportOptions::SetOptions(std::initializer_list<CDefault> defaults)
{
    for (const auto& [key, value] : defaults)
        SetOption(key, value);
}

void CRvExportOptions::SetOptions(const CKeyList& keys, CStringView value)
{
    for (const CStringView key : keys)
        SetOption(key, value);
}

void CRvExportOptions::SetDestinationDefaults(CStringView fileName)
{
    SetOption(Key::File, fileName);
    SetOptions({Key::Path, Key::MailTo, Key::MailCC, Key::MailBCC, Key::MailSubject}, u"");
    SetOptions({Key::Quiet, Key::ShowResult, Key::SendAsMail, Key::MailShowDialog}, u"0");
}

void CRvExportOptions::SetPictureDefaults(int resolution)
{
    SetOption(Key::Resolution, resolution);
    SetOptions({{Key::JPEGQuality, u"75"}, {Key::BitsPerPixel, u"24"}});
}

void CRvExportOptions::SetVerbosityDefaults()
{
    SetOptions({Key::VerbosityRectangle, Key::VerbosityBarcode, Key::VerbosityDrawing, Key::VerbosityEllipse,
                Key::VerbosityLine, Key::VerbosityText, Key::VerbosityRTF, Key::VerbosityTable, Key::VerbosityTableCell,
                Key::VerbosityTableFrames, Key::VerbosityRVXObject},
               u"1");
}

void CRvExportOptions::SetSignatureDefaults(CStringView format)
{
    SetOptions({Key::SignResultAvailable, Key::SignResult}, m_owner.IsSignatureAvailable() ? u"1" : u"0");
    SetOptions({{Key::SignatureProvider, u"0"}, {Key::SignatureProviderOption, u"0"}, {Key::SignatureFormat, format}});
}

int CRvExportOptions::Serialize(CStringArchive& archive)
{
    if (m_layout.versions.empty())
        return kStepDone;
    m_owner.DebugLog(Trace::Enter, u"%s:Serialize(%d)", m_layout.serializeTraceName, archive.IsStoring());
    int result = kStepDone;
    try
    {
        archive.IsStoring() ? Store(archive) : Load(archive);
    }
    catch (const CException& failure)
    {
        result = kStepFailed;
        if (!archive.IsStoring() || !m_layout.storeFailsSilently)
        {
            const CString message = GetErrorMessage(failure);
            if (!m_owner.IsQuiet())
                MessageBox(m_owner.GetOwnerWindow(), message, m_owner.OnGetDescription(),
                           MB_ICONWARNING | MB_SETFOREGROUND);
            m_owner.DebugLog(Trace::Plain, u"%s", message);
            SetDefaultValues();
        }
    }
    Dump();
    m_owner.DebugLog(Trace::Leave, u"->%d", result);
    return result;
}

const CStreamVersion* CRvExportOptions::FindVersion(CStringView header) const
{
    const auto found = std::ranges::find(m_layout.versions, header, &CStreamVersion::header);
    return found == m_layout.versions.end() ? nullptr : &*found;
}

void CRvExportOptions::Load(CStringArchive& archive)
{
    if (archive.GetLength() < GetHeader().size())
    {
        m_owner.DebugLog(Trace::Plain, u"empty, loading nothing");
        return;
    }
    const CString header = archive.ReadString();
    if (m_layout.tracesHeaderOnLoad)
        m_owner.DebugLog(Trace::Plain, u"VERSION=%s", header);
    const CStreamVersion* version = FindVersion(header);
    if (!version)
        return;
    for (const CStringView key : version->keys)
    {
        const CString value = archive.ReadString();
        if (std::ranges::find(version->tracedOnLoad, key) != version->tracedOnLoad.end())
            m_owner.DebugLog(Trace::Plain, u"%s=%s", key, MaskSecret(key, value));
        SetLoadedValue(key, value);
    }
}

void CRvExportOptions::Store(CStringArchive& archive) const
{
    if (!m_layout.tracedOnStore.empty())
        m_owner.DebugLog(Trace::Plain, u"VERSION=%s", GetHeader());
    for (const CStringView key : m_layout.tracedOnStore)
        m_owner.DebugLog(Trace::Plain, u"%s=%s", key, MaskSecret(key, GetOption(key)));

    archive.WriteString(GetHeader());
    for (const CStringView key : m_layout.versions.front().keys)
        archive.WriteString(GetValueToStore(key));
}
