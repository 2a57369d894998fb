// How a page of characters becomes the bytes that a printer, or a text file, takes.
#pragma once

#include "engine/output/text_device/character_grid.h"
#include "platform/encoding.h"

#include <optional>

enum class Emulation
{
    EscP,
    PlainASCII,
    PlainUnicode, ///< UTF-16LE with a byte-order mark at the start of the file
    PlainUTF8,
    PlainANSI
};

/// Nothing for a name that is none of "ESC/P", "PlainTextASCII", "PlainTextUNICODE", "PlainTextUTF8", "PlainTextANSI".
std::optional<Emulation> FindEmulation(CStringView name);

/// The bytes with which a file or a print job starts.
std::string BeginDocument(Emulation emulation);

/// A page's lines, each ended by CR LF, and a form feed after them when asked. "PlainTextASCII" is written in code
/// page 437, as ESC/P is; "PlainTextANSI" in the code page given.
std::string RenderPage(Emulation emulation, const std::vector<CGridLine>& lines, bool formFeed,
                       int ansiCodePage = CP_ACP);
