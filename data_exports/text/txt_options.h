#pragma once

#include "frame/dialogs/base_dialog.h"

#include <map>

namespace Key
{
constexpr CStringView TXTCharset = u"TXT.Charset";
constexpr CStringView TXTWriteBOM = u"TXT.WriteBOM";
constexpr CStringView TXTFrameChar = u"TXT.FrameChar";
constexpr CStringView TXTSeparatorChar = u"TXT.SeparatorChar";
constexpr CStringView TXTIgnoreGroupLines = u"TXT.IgnoreGroupLines";
constexpr CStringView TXTIgnoreHeaderFooterLines = u"TXT.IgnoreHeaderFooterLines";
} // namespace Key

class CTXTExportOptions final : public CRvExportOptions
{
public:
    explicit CTXTExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

/// Between the values of "TXT.SeparatorChar" and "TXT.FrameChar" and the texts that the dialog shows for them.
/// A value or text that it does not know passes unchanged, so that nothing the engine set is lost.
class CTXTCharNames
{
public:
    CTXTCharNames();

    CString ToText(const CString& value) const;
    CString ToValue(const CString& text) const;

private:
    std::map<CString, CString> m_mapValueToText, m_mapTextToValue;
};

class CTXTDlgOptions final : public CBaseDialog
{
public:
    CTXTDlgOptions(HWND parent, bool tableDataMode);

private:
    void ReadOptions(const CRvExportOptions& options) override;
    void WriteOptions(CRvExportOptions& options) const override;
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    void ExchangeChar(CDataExchange& exchange, int id, CString& member);

    CTXTCharNames m_names;
    bool m_bTableDataMode;
    int m_bGroupLines = 1, m_bAllInOneFile = 1;
    CString m_sSeparator, m_sFrame;
    int m_nCharset = 0, m_nHeaderFooter = 0;
};
