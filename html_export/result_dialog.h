#pragma once

#include "platform/dialog.h"

/// Tells the user, after an export, what it could not do: a heading and a message of several lines.
class CExpDlgResultInfo final : public CDialog
{
public:
    CExpDlgResultInfo(CString heading, CStringView message, HWND parent);

private:
    void DoDataExchange(CDataExchange& exchange) override;

    CString m_sHeading, m_sMessage;
};
