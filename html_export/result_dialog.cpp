#include "html_export/result_dialog.h"

#include "frame/server/module_state.h"
#include "platform/resources.h"
#include "platform/text.h"

namespace
{
constexpr int kDialogTemplate = 206;

enum ControlId
{
    kHeadingText = 114,
    kMessageText = 117
};
} // namespace

CExpDlgResultInfo::CExpDlgResultInfo(CString heading, CStringView message, HWND parent)
    : CDialog(FindDialogTemplate(GetResourceHandle(), kDialogTemplate), parent), m_sHeading(std::move(heading)),
      m_sMessage(message)
{
    // The text control shows lines that end in a carriage return and a line feed.
    ReplaceAll(m_sMessage, u"\n", u"\r\n");
}

void CExpDlgResultInfo::DoDataExchange(CDataExchange& exchange)
{
    exchange.Text(kMessageText, m_sMessage);
    exchange.Text(kHeadingText, m_sHeading);
}
