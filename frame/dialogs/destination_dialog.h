#pragma once

#include "frame/options/export_options.h"
#include "platform/file_dialog.h"

/// The save-as dialog of the begin step, with the choices to open, mail and sign the result.
///
/// It has two styles. The new one adds its controls itself and has a button for the exporter's options. The old one
/// takes them from a template; the registry value "ForceOldFileDlg" asks for it.
class CExpDlgDestSelect final : public CFileDialog
{
public:
    static constexpr int kZIPFilterIndex = 2;

    CExpDlgDestSelect(CString firstNote, CString secondNote, CRvxExporter& exporter, const CRvExportOptions& options,
                      OPENFILENAME settings, HWND parent);

    /// After OK: the parts of GetPathName. The folder ends in a separator.
    CString GetFolder() const;
    CString GetFileName() const;

    /// Set before DoModal; afterwards the states of the check boxes, whatever the result.
    int m_bShowResult = 0, m_bSendAsMail = 0, m_bSign = 0;

private:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnCommand(int id) override;
    void OnTypeChange() override;
    void OnDestroy() override;

    void CustomizeDialog();
    void AddOldStyleTemplate();
    void ShowAvailableBoxes();
    void CloseGapsBetweenBoxes();

    CString m_sFirstNote, m_sSecondNote;
    CRvxExporter& m_exporter;
    const CRvExportOptions& m_options;
    bool m_bNewStyle;
};
