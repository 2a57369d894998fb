/*
 * Sends an exporter's result files through a mail job, either as attachments or as the text of the
 * mail. SendResultByMail makes one CResultMail, which copies the mail options into the job,
 * settles the mode and then fills in attachments, recipients and body before sending. An empty
 * mode means attachments, and a mode that cannot be honoured is emptied in both the job and the
 * options. The caller's options can therefore come back changed. The outcome becomes the
 * exporter's last error.
 */
#include "api/mail_job.h"
#include "frame/exporter.h"
#include "frame/options/export_options.h"
#include "platform/encoding.h"
#include "platform/paths.h"

namespace
{
constexpr int kMailFailedText = 2974;
constexpr CStringView kAsHtmlBody = u"text/html";

CString FromUtf16(std::string_view bytes)
{
    // Two bytes make one unit, so an odd last byte is dropped: 5 bytes give 2 units.
    CString units(bytes.size() / 2, u'\0');
    // Low byte first: AC 20 becomes 0x20AC. The unsigned casts keep bytes above 0x7F from turning
    // negative and spilling into the high half.
    for (std::size_t index = 0; index < units.size(); ++index)
        units[index] = char16_t(std::uint8_t(bytes[2 * index]) | std::uint8_t(bytes[2 * index + 1]) << 8);
    return units;
}

/// The text of a result file: UTF-16 or UTF-8 by its byte-order mark, else UTF-16 where it holds zero bytes, which
/// no 8-bit text does, else UTF-8 where it reads as such, else the code page in which the exporter writes its text.
CString DecodeResultText(const CByteArray& bytes, int codePage)
{
    const std::string_view text = AsChars(bytes);
    if (text.starts_with("\xFF\xFE"))
        return FromUtf16(text.substr(2));
    // Must come before the UTF-8 test, since a zero byte is valid UTF-8 and "a" stored as 61 00
    // would pass there as two characters.
    if (text.find('\0') != std::string_view::npos)
        return FromUtf16(text);
    if (text.starts_with("\xEF\xBB\xBF"))
        return FromUtf8(text.substr(3));
    // Invalid UTF-8 does not come back unchanged from decoding and encoding: a lone E9 fails here
    // and is read in the code page. Plain ASCII passes.
    if (CString decoded = FromUtf8(text); ToUtf8(decoded) == text)
        return decoded;
    return FromCodePage(text, codePage);
}

// The options separate list entries by semicolons, the mail job by tabs.
CString WithTabs(CString list)
{
    ReplaceAll(list, u";", u"\t");
    return list;
}

/// One sending of an exporter's results.
class CResultMail
{
public:
    CResultMail(CRvxExporter& exporter, CRvExportOptions& options, int language)
        : m_exporter(exporter), m_options(options), m_pJob(OutMailJobCreate(language), OutMailJobFree)
    {
    }

    int Send()
    {
        // Goes first, so that the steps below can replace raw values in the job with tabbed lists
        // or an emptied mode, and can ask the job for its provider.
        PassOptions();
        const CString mode = SettleMode();
        SetAttachments(mode.empty());
        SetRecipients();
        // Without a result file there is nothing to read, so the mail goes out with no body set
        // here.
        if (!mode.empty() && !m_exporter.GetResultFiles().empty())
            SetBody(mode);
        // Attachments that the options name without a folder are looked for beside the result.
        const CCurrentDirectory directory(m_options.GetOption(Key::Path));
        return OutMailJobSend(m_pJob.get(),
                              m_options.IsOn(Key::MailShowDialog) ? m_exporter.GetOwnerWindow() : nullptr);
    }

private:
    void SetValue(CStringView key, const CString& value)
    {
        // A string view need not end in a zero, hence the copy before c_str().
        OutMailJobSetValue(m_pJob.get(), CString(key).c_str(), value.c_str());
    }

    void PassOptions()
    {
        for (const auto& [key, value] : m_options.GetValues())
        {
            if (!Contains(key, u"Export.Mail"))
                continue;
            SetValue(key, value);
            // Only the log gets the value through MaskSecret; the job has received it as it is.
            m_exporter.DebugLog(Trace::Plain, u"%s: %s", key, MaskSecret(key, value));
        }
    }

    /// Empty when the results go as attachments.
    CString SettleMode()
    {
        // Provider and format matter only for an HTML body; another mode has just the packing to
        // pass.
        if (!m_options.IsExactly(Key::MailSendResultAs, kAsHtmlBody))
            return SettlePackedMode();

        // The buffer is zeroed and its last unit withheld from the call, so the text stays
        // terminated even when 1023 units are filled.
        char16_t provider[1024] = {};
        OutMailJobGetValue(m_pJob.get(), CString(Key::MailProvider).c_str(), provider, std::size(provider) - 1);
        if (ViewOf(provider) != u"SMTP" && ViewOf(provider) != u"XMAPI")
            DropMode(u"No SMTP provider available, unable to send export result as mail body!");
        // Also tested after the provider has failed, so the log can name both reasons. Dropping
        // the mode twice changes nothing more.
        if (const CString format = m_exporter.OnGetName(); format != u"HTML" && format != u"XHTML")
            DropMode(u"No HTML format chosen, unable to send export result as mail body!");
        return SettlePackedMode();
    }

    /// An archive is no mail's text: once the results are packed, the archive goes as an attachment.
    CString SettlePackedMode()
    {
        const CStringList& results = m_exporter.GetResultFiles();
        // All conditions are needed: if packing failed, SaveAsZIP is still on but the list holds
        // the loose files, which can serve as text.
        if (!m_options.GetOption(Key::MailSendResultAs).empty() && m_options.IsOn(Key::SaveAsZIP) &&
            results.size() == 1 && EqualsNoCase(GetFileExtension(results.front()), u".zip"))
            DropMode(u"Export result is packed, unable to send it as mail body!");
        return m_options.GetOption(Key::MailSendResultAs);
    }

    void DropMode(CStringView reason)
    {
        // The job already holds the mode from PassOptions, while SettlePackedMode reads it from
        // the options, so both must be emptied.
        SetValue(Key::MailSendResultAs, {});
        m_options.SetOption(Key::MailSendResultAs, u"");
        m_exporter.DebugLog(Trace::Plain, u"%s", reason);
    }

    void SetAttachments(bool withResults)
    {
        // Files named in the options are attached in either mode; `withResults` governs only the
        // export's own files.
        CString attachments = WithTabs(m_options.GetOption(Key::MailAttachmentList));
        if (!attachments.empty())
            attachments += u'\t';
        if (withResults)
        {
            // Full paths are taken now, before Send changes the current directory. "a.txt" and the
            // result "C:\out\r.pdf" give "a.txt", a tab and "C:\out\r.pdf", once the last tab is
            // removed.
            for (const CString& file : m_exporter.GetResultFiles())
                attachments += GetFullPathName(file) + u'\t';
            if (!attachments.empty())
                attachments.pop_back();
        }
        SetValue(Key::MailAttachmentList, attachments);
        m_exporter.DebugLog(Trace::Plain, u"Attachments: %s", attachments);
    }

    void SetRecipients()
    {
        for (const CStringView key : {Key::MailTo, Key::MailCC, Key::MailBCC})
            SetValue(key, WithTabs(m_options.GetOption(key)));
        m_exporter.DebugLog(Trace::Plain, u"TO: %s", WithTabs(m_options.GetOption(Key::MailTo)));
        m_exporter.DebugLog(Trace::Plain, u"CC: %s", WithTabs(m_options.GetOption(Key::MailCC)));
        m_exporter.DebugLog(Trace::Plain, u"BCC: %s", m_options.GetOption(Key::MailBCC));
    }

    void SetBody(CStringView mode)
    {
        // Only the first result file becomes the body.
        const CString body =
            DecodeResultText(ReadWholeFile(m_exporter.GetResultFiles().front()), m_exporter.GetResultCodePage());
        SetValue(mode == kAsHtmlBody ? u"Export.Mail.Body:text/html" : Key::MailBody, body);
        m_exporter.DebugLog(Trace::Plain, u"body: %s", m_options.GetOption(Key::MailBody));
    }

    CRvxExporter& m_exporter;
    CRvExportOptions& m_options;
    CWaitCursor m_waitCursor;
    std::unique_ptr<CMailJob, decltype(&OutMailJobFree)> m_pJob;
};
} // namespace

bool CRvxExporter::SendResultByMail(CRvExportOptions& options)
{
    DebugLog(Trace::Enter, u"CRvxExporter::SendResultByMail()");
    const int result = CResultMail(*this, options, m_nLanguage).Send();
    // Set on success too, which clears an error from an earlier step; MailIfAsked puts that one
    // back.
    DoSetLastError(result);
    // A user who cancels the mail has not made the delivery fail, so this returns true, with
    // Cancelled as the last error.
    if (result == ExportError::None || result == ExportError::Cancelled)
    {
        DebugLog(Trace::Leave, result == ExportError::None ? u"->OK" : u"->User aborted");
        return true;
    }

    // Built in quiet mode as well, because the log line below needs it.
    const CString message = Format(LoadResourceText(kMailFailedText), result);
    if (!options.IsOn(Key::Quiet))
        MessageBox(GetOwnerWindow(), message, OnGetDescription(), MB_ICONWARNING);
    DebugLog(Trace::Leave, u"->%s", message);
    return false;
}
