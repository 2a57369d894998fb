#include "api/mail_job.h"

#include "api/exporter.h"
#include "engine/output/mail/smtp_sender.h"
#include "platform/dialog.h"

struct CMailJob
{
    CMailValues values;
};

namespace
{
constexpr CStringView kOnlyProvider = u"SMTP";

/// The fields of the dialog. Their control ids count from kFirstField.
struct CMailField
{
    CStringView key, label;
    bool isList;
};

constexpr int kFirstField = 100;
constexpr CMailField kFields[] = {
    {MailKey::To, u"To", true},      {MailKey::CC, u"Cc", true},
    {MailKey::BCC, u"Bcc", true},    {MailKey::Subject, u"Subject", false},
    {MailKey::Body, u"Text", false},
};

const CDialogTemplate kEmptyMailDialog{0, u"Send Mail", {}};

/// Lets the user look over the mail before it goes. Lists are shown with semicolons.
class CMailDialog final : public CDialog
{
public:
    CMailDialog(CMailValues& values, HWND owner) : CDialog(&kEmptyMailDialog, owner), m_values(values)
    {
        for (int id = kFirstField; const CMailField& field : kFields)
            AddControl({id++, ControlKind::Edit, field.label});
    }

private:
    void DoDataExchange(CDataExchange& exchange) override
    {
        for (int id = kFirstField; const CMailField& field : kFields)
        {
            CString text = m_values.Get(field.key);
            if (field.isList)
                ReplaceAll(text, u"\t", u";");
            exchange.Text(id++, text);
            if (field.isList)
                ReplaceAll(text, u";", u"\t");
            m_values.Set(field.key, text);
        }
    }

    CMailValues& m_values;
};
} // namespace

HMAILJOB OutMailJobCreate(std::int32_t)
{
    auto job = std::make_unique<CMailJob>();
    job->values.Set(MailKey::Provider, kOnlyProvider);
    return job.release();
}

void OutMailJobSetValue(HMAILJOB job, LPCWSTR key, LPCWSTR value)
{
    job->values.Set(ViewOf(key), ViewOf(value));
}

void OutMailJobGetValue(HMAILJOB job, LPCWSTR key, char16_t* buffer, std::uint32_t capacity)
{
    CopyToBuffer(job->values.Get(ViewOf(key)), buffer, capacity);
}

std::int32_t OutMailJobSend(HMAILJOB job, HWND owner)
{
    return GuardCall(
        [&]
        {
            if (job->values.Get(MailKey::Provider) != kOnlyProvider)
                return static_cast<int>(MailError::BadSettings);
            if (owner && CMailDialog(job->values, owner).DoModal() != IDOK)
                return ExportError::Cancelled;
            return static_cast<int>(SendBySmtp(job->values));
        });
}

void OutMailJobFree(HMAILJOB job)
{
    const std::unique_ptr<CMailJob> owner(job);
}
