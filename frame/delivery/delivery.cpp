// What happens to a finished result: the steps of a delivery plan.
#include "frame/standard_exporter.h"
#include "frame/string_helpers.h"
#include "platform/shell.h"

int CStandardExporter::Deliver(const CDeliveryPlan& plan, CString output)
{
    PlacePageFiles();
    const int result = RunDeliverySteps(plan, output);
    EndStaging();
    return result;
}

int CStandardExporter::RunDeliverySteps(const CDeliveryPlan& plan, CString& output)
{
    bool succeeded = true;
    for (const DeliveryStep step : plan.steps)
    {
        if (step != DeliveryStep::Sign && step != DeliveryStep::ZIP)
            SettleStagedResults(output);
        switch (step)
        {
        case DeliveryStep::Sign:
            if (!SignIfAsked(output))
                return kStepFailed;
            break;
        case DeliveryStep::ZIP:
            succeeded &= PackIfAsked(output);
            if (!succeeded && plan.stopsAfterFailedZIP)
                return kStepFailed;
            break;
        case DeliveryStep::Notice:
            if (m_pProgress)
                m_pProgress->NotifyResultReady();
            break;
        case DeliveryStep::Mail:
            succeeded &= MailIfAsked();
            break;
        case DeliveryStep::Open:
            OpenIfAsked(plan, output);
            break;
        }
    }
    return succeeded ? kStepDone : kStepFailed;
}

bool CStandardExporter::SignIfAsked(CString& output)
{
    if (!Options().IsOn(Key::SignResult) || !IsSignatureAvailable() || SignResult(Options(), output) != 0)
        return true;
    DoSetLastError(ExportError::StepFailed, 0, u"Digital Signature failed!");
    return false;
}

bool CStandardExporter::PackIfAsked(CString& output)
{
    if (!Options().IsOn(Key::SaveAsZIP))
        return true;
    // A failure sets the last error, with the archive and the reason.
    if (!ZIPResult(Options()))
        return false;
    output = m_listResultFiles.front();
    return true;
}

bool CStandardExporter::MailIfAsked()
{
    if (!Options().IsOn(Key::SendAsMail))
        return true;
    const int earlierError = m_nLastError;
    const bool sent = SendResultByMail(Options());
    // The mail's answer must not hide that a step before it failed.
    if (sent && earlierError != ExportError::None)
        m_nLastError = earlierError;
    return sent;
}

void CStandardExporter::OpenIfAsked(const CDeliveryPlan& plan, const CString& output) const
{
    if (!Options().IsOn(Key::ShowResult))
        return;
    // A "%d" stands for the first page's file, unless the export wrote one file under that very name.
    const bool isResult = std::ranges::count(m_listResultFiles, output) > 0;
    const CWaitCursor waitCursor;
    ShellOpen(isResult ? output : InsertPageNumber(output, 1),
              plan.opensInExportPath ? Options().GetOption(Key::Path) : CString());
}
