// Outside text as mail headers. Nothing that passes through here can end a header or start another.
#pragma once

#include "platform/types.h"

#include <optional>

struct CMailbox
{
    std::string address;
    std::string headerForm;
};

/// Reads "name@host" or "Display Name <name@host>"; nothing for anything else.
std::optional<CMailbox> ParseMailbox(CStringView text);

/// Free text, in encoded words where it is long or not plain ASCII. Control characters become blanks.
std::string EncodeHeaderText(CStringView text);

/// The Content-Disposition header of an attachment.
std::string MakeAttachmentHeader(CStringView fileName);
