// The values of a mail job, under the keys that the README lists.
#pragma once

#include "platform/text.h"

#include <map>

namespace MailKey
{
constexpr CStringView Provider = u"Export.Mail.Provider";
constexpr CStringView From = u"Export.Mail.From";
constexpr CStringView To = u"Export.Mail.TO";
constexpr CStringView CC = u"Export.Mail.CC";
constexpr CStringView BCC = u"Export.Mail.BCC";
constexpr CStringView Subject = u"Export.Mail.Subject";
constexpr CStringView Body = u"Export.Mail.Body";
constexpr CStringView HtmlBody = u"Export.Mail.Body:text/html";
constexpr CStringView Attachments = u"Export.Mail.AttachmentList";
constexpr CStringView Host = u"Export.Mail.SMTP.Host";
constexpr CStringView Port = u"Export.Mail.SMTP.Port";
constexpr CStringView Security = u"Export.Mail.SMTP.Security";
constexpr CStringView CAFile = u"Export.Mail.SMTP.CAFile";
constexpr CStringView User = u"Export.Mail.SMTP.User";
constexpr CStringView Password = u"Export.Mail.SMTP.Password";
} // namespace MailKey

class CMailValues
{
public:
    void Set(CStringView key, CStringView value) { m_mapValues.insert_or_assign(CString(key), CString(value)); }

    CString Get(CStringView key) const
    {
        const auto found = m_mapValues.find(key);
        return found == m_mapValues.end() ? CString() : found->second;
    }

    /// The entries of a tab-separated list that are not empty.
    CStringList GetList(CStringView key) const
    {
        const CString text = Get(key);
        CStringList entries;
        for (const CStringView entry : Split(text, u'\t'))
        {
            if (!Trim(entry).empty())
                entries.emplace_back(entry);
        }
        return entries;
    }

private:
    std::map<CString, CString, std::less<>> m_mapValues;
};
