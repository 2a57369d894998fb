#pragma once

#include "api/text_device.h"
#include "frame/standard_exporter.h"

class CTTYExportOptions final : public CRvExportOptions
{
public:
    explicit CTTYExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

/// Printer-control text: each page's picture goes to a job of the engine's text device, which writes it with the
/// chosen emulation to its destination, a file per page or a device.
class CExportTypeTTY final : public CStandardExporter
{
public:
    CExportTypeTTY();

    CRvExportOptions& Options() override { return m_options; }

private:
    using CTextJobHandle = std::unique_ptr<CTextJob, decltype(&OutTextJobClose)>;

    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnOptionsDialog(HWND parent) override;
    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    void OpenJob();
    void PassOptions(std::initializer_list<CStringView> keys);
    /// Sets the last error where the page cannot be written.
    bool RenderPage(const CPropertyNode& page);

    CTTYExportOptions m_options{*this};
    CTextJobHandle m_hTextJob{nullptr, OutTextJobClose};
    bool m_bFileDestination = false;
    /// Where the device writes the pages of a file destination.
    CString m_sDeviceDestination;
};
