#include "engine/output/mail/smtp_sender.h"

#include "engine/output/mail/mail_headers.h"
#include "platform/debug_output.h"
#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <ctime>
#include <curl/curl.h>
#include <memory>
#include <random>

namespace
{
constexpr long kSilenceTimeoutSeconds = 60;

using CCurlList = std::unique_ptr<curl_slist, decltype([](curl_slist* list) { curl_slist_free_all(list); })>;

void Append(CCurlList& list, const std::string& line)
{
    curl_slist* head = curl_slist_append(list.get(), line.c_str());
    if (!head)
        throw std::bad_alloc();
    if (!list)
        list.reset(head);
}

MailError Classify(CURLcode code)
{
    switch (code)
    {
    case CURLE_OK:
        return MailError::None;
    case CURLE_URL_MALFORMAT:
        return MailError::BadSettings;
    case CURLE_READ_ERROR:
        return MailError::MissingAttachment;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return MailError::NoConnection;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return MailError::NotSecure;
    case CURLE_LOGIN_DENIED:
        return MailError::LoginDenied;
    default:
        return MailError::Refused;
    }
}

class CSmtpSender
{
public:
    explicit CSmtpSender(const CMailValues& values) : m_values(values)
    {
        if (!m_pCurl || !m_pContent)
            throw std::bad_alloc();
    }

    MailError Send()
    {
        if (!SetServer())
            return MailError::BadSettings;
        if (!SetSender() || !AddRecipients(MailKey::To, "To") || !AddRecipients(MailKey::CC, "Cc") ||
            !AddRecipients(MailKey::BCC, {}) || !m_recipients)
            return MailError::BadAddress;
        Append(m_headers, "Subject: " + EncodeHeaderText(m_values.Get(MailKey::Subject)));
        AddBody();
        if (!std::ranges::all_of(m_values.GetList(MailKey::Attachments),
                                 [this](const CString& path) { return Attach(path); }))
            return MailError::MissingAttachment;

        Set(CURLOPT_MAIL_RCPT, m_recipients.get());
        Set(CURLOPT_HTTPHEADER, m_headers.get());
        Set(CURLOPT_MIMEPOST, m_pContent.get());
        const CURLcode code = curl_easy_perform(m_pCurl.get());
        if (code != CURLE_OK)
            OutputDebugString(u"SMTP: " + FromUtf8(curl_easy_strerror(code)));
        return Classify(code);
    }

private:
    template <class Value>
    void Set(CURLoption option, Value value)
    {
        curl_easy_setopt(m_pCurl.get(), option, value);
    }

    bool SetServer()
    {
        const CString host = m_values.Get(MailKey::Host);
        const CString security = ToLower(m_values.Get(MailKey::Security));
        const bool implicitTls = security == u"tls", plain = security == u"none";
        const bool isHostName = !host.empty() && host.find_first_of(u"/@?#") == CString::npos &&
                                std::ranges::all_of(host, [](char16_t c) { return c > u' ' && c != 0x7F; });
        if (!isHostName || !(implicitTls || plain || security.empty() || security == u"starttls"))
            return false;
        // A password never goes over a connection that anyone on the way can read.
        const CString user = m_values.Get(MailKey::User);
        if (plain && !user.empty())
            return false;
        const int port = ToInt(m_values.Get(MailKey::Port));
        const int usualPort = implicitTls ? 465 : plain ? 25 : 587;
        Set(CURLOPT_URL,
            ToUtf8(Format(u"%s://%s:%d", implicitTls ? u"smtps" : u"smtp", host, port != 0 ? port : usualPort))
                .c_str());
        Set(CURLOPT_USE_SSL, static_cast<long>(plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
        if (const CString authorities = m_values.Get(MailKey::CAFile); !authorities.empty())
            Set(CURLOPT_CAINFO, ToNativePath(authorities).c_str());
        if (!user.empty())
        {
            Set(CURLOPT_USERNAME, ToUtf8(user).c_str());
            Set(CURLOPT_PASSWORD, ToUtf8(m_values.Get(MailKey::Password)).c_str());
        }

        // A proxy that the environment names is meant for the web.
        Set(CURLOPT_PROXY, "");
        Set(CURLOPT_NOSIGNAL, 1L);
        Set(CURLOPT_CONNECTTIMEOUT, kSilenceTimeoutSeconds);
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, kSilenceTimeoutSeconds);
        return true;
    }

    bool SetSender()
    {
        const std::optional<CMailbox> sender = ParseMailbox(m_values.Get(MailKey::From));
        if (!sender)
            return false;
        Set(CURLOPT_MAIL_FROM, sender->address.c_str());
        Append(m_headers, "From: " + sender->headerForm);

        const std::time_t now = std::time(nullptr);
        Append(m_headers, "Date: " + FormatDate(now));
        std::random_device random;
        Append(m_headers, ToUtf8(Format(u"Message-ID: <%d.%08x%08x", now, random(), random())) +
                              sender->address.substr(sender->address.find('@')) + '>');
        return true;
    }

    /// In English, whatever the host program's locale.
    static std::string FormatDate(std::time_t time)
    {
        constexpr CStringView kMonths = u"JanFebMarAprMayJunJulAugSepOctNovDec";
        std::tm utc{};
        gmtime_r(&time, &utc);
        return ToUtf8(Format(u"%d %s %d %02d:%02d:%02d +0000", utc.tm_mday,
                             kMonths.substr(3 * std::size_t(utc.tm_mon), 3), utc.tm_year + 1900, utc.tm_hour,
                             utc.tm_min, utc.tm_sec));
    }

    /// Without a header name the recipients stay unseen.
    bool AddRecipients(CStringView key, const std::string& headerName)
    {
        std::string header;
        for (const CString& entry : m_values.GetList(key))
        {
            const std::optional<CMailbox> mailbox = ParseMailbox(entry);
            if (!mailbox)
                return false;
            Append(m_recipients, mailbox->address);
            header += (header.empty() ? ": " : ",\r\n ") + mailbox->headerForm;
        }
        if (!headerName.empty() && !header.empty())
            Append(m_headers, headerName + header);
        return true;
    }

    curl_mimepart* AddPart()
    {
        curl_mimepart* part = curl_mime_addpart(m_pContent.get());
        if (curl_mime_encoder(part, "base64") != CURLE_OK)
            throw std::bad_alloc();
        return part;
    }

    void AddBody()
    {
        const CString html = m_values.Get(MailKey::HtmlBody);
        const std::string body = ToUtf8(html.empty() ? m_values.Get(MailKey::Body) : html);
        curl_mimepart* part = AddPart();
        curl_mime_data(part, body.data(), body.size());
        curl_mime_type(part, html.empty() ? "text/plain; charset=utf-8" : "text/html; charset=utf-8");
    }

    bool Attach(const CString& path)
    {
        curl_mimepart* part = AddPart();
        CCurlList headers;
        Append(headers, MakeAttachmentHeader(GetFileNameFromPath(path)));
        curl_mime_headers(part, headers.release(), 1);
        return curl_mime_filedata(part, ToNativePath(path).c_str()) == CURLE_OK;
    }

    const CMailValues& m_values;
    CCurlList m_headers, m_recipients;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> m_pCurl{curl_easy_init(), curl_easy_cleanup};
    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> m_pContent{curl_mime_init(m_pCurl.get()), curl_mime_free};
};
} // namespace

MailError SendBySmtp(const CMailValues& values)
{
    return CSmtpSender(values).Send();
}
