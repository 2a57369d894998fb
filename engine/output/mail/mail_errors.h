// The failures of a mail job. They reach the user as an exporter's last error.
#pragma once

#include "platform/types.h"

enum class MailError
{
    None = 0,
    BadSettings = -30,
    BadAddress = -31,
    MissingAttachment = -32,
    NoConnection = -33,
    NotSecure = -34,
    LoginDenied = -35,
    Refused = -36
};

/// Empty for a code that is not a mail job's.
constexpr CStringView DescribeMailError(int code)
{
    switch (static_cast<MailError>(code))
    {
    case MailError::BadSettings:
        return u"The mail settings need the provider SMTP, a host, and a known kind of security; a login needs TLS.";
    case MailError::BadAddress:
        return u"The mail needs a valid sender and at least one valid recipient.";
    case MailError::MissingAttachment:
        return u"An attachment of the mail cannot be read.";
    case MailError::NoConnection:
        return u"The mail server cannot be reached.";
    case MailError::NotSecure:
        return u"The mail server offers no TLS, or its certificate is not trusted.";
    case MailError::LoginDenied:
        return u"The mail server refused the login.";
    case MailError::Refused:
        return u"The mail server did not accept the mail.";
    default:
        return {};
    }
}
