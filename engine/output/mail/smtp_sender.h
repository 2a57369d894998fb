#pragma once

#include "engine/output/mail/mail_errors.h"
#include "engine/output/mail/mail_values.h"

/// Sends one mail. Unless the values say otherwise the connection must be encrypted; a certificate is always checked.
MailError SendBySmtp(const CMailValues& values);
