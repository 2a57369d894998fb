#pragma once

#include "frame/standard_exporter.h"

namespace Key
{
constexpr CStringView PreviewFile = u"Export.PreviewFile";
} // namespace Key

class CXPSExportOptions final : public CRvExportOptions
{
public:
    explicit CXPSExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

/// XPS: the exporter takes no pages; the engine writes its preview of the report into a file, which the engine's
/// output module converts into the XPS document at the end.
class CExportTypeXPS final : public CStandardExporter
{
public:
    CExportTypeXPS();
    ~CExportTypeXPS() override;

    CRvExportOptions& Options() override { return m_options; }
    bool SupportsConfigDialog() const override { return false; }

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnGetOptionString(CStringView key, CString& value) override;
    HRESULT OnOptionsDialog(HWND) override { return E_NOTIMPL; }
    int OnBeginExporting() override;
    int OnEndExporting() override;

    CXPSExportOptions m_options{*this};
};
