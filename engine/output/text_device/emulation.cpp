#include "engine/output/text_device/emulation.h"

#include "platform/encoding.h"
#include "platform/text.h"

namespace
{
constexpr char kEscape = '\x1B';
constexpr char kFormFeed = '\x0C';
/// The character table that ESC/P printers start with.
constexpr int kPrinterCodePage = 437;
constexpr int kAnsiCodePage = 1252;

std::string Encode(Emulation emulation, CStringView text)
{
    switch (emulation)
    {
    case Emulation::PlainUnicode:
    {
        std::string bytes;
        for (const char16_t unit : text)
            bytes += {char(unit & 0xFF), char(unit >> 8)};
        return bytes;
    }
    case Emulation::PlainUTF8:
        return ToUtf8(text);
    case Emulation::PlainASCII:
    {
        std::string bytes;
        for (std::size_t at = 0; at < text.size();)
        {
            const char32_t point = NextCodePoint(text, at);
            bytes += point < 0x80 ? char(point) : '?';
        }
        return bytes;
    }
    case Emulation::PlainANSI:
        return ToCodePage(text, kAnsiCodePage);
    case Emulation::EscP:
        return ToCodePage(text, kPrinterCodePage);
    }
    return {};
}

/// ESC/P switches each style on and off by itself.
std::string StyleChange(const CGridCell& from, const CGridCell& to)
{
    std::string codes;
    if (from.bold != to.bold)
        codes += {kEscape, to.bold ? 'E' : 'F'};
    if (from.italic != to.italic)
        codes += {kEscape, to.italic ? '4' : '5'};
    if (from.underline != to.underline)
        codes += {kEscape, '-', to.underline ? '1' : '0'};
    return codes;
}

std::string RenderLine(Emulation emulation, const CGridLine& line)
{
    std::size_t length = line.size();
    while (length > 0 && line[length - 1].IsBlank() && !line[length - 1].underline)
        --length;
    // Where the code page has no wide characters, a wide character's stand-in takes one column: a blank keeps the
    // second.
    const bool showsWide = emulation == Emulation::PlainUnicode || emulation == Emulation::PlainUTF8;
    const auto append = [showsWide](CString& text, char32_t character)
    {
        if (character != CGridCell::kWideRightHalf)
            AppendCodePoint(text, character);
        else if (!showsWide)
            text += u' ';
    };
    if (emulation != Emulation::EscP)
    {
        CString text;
        for (std::size_t i = 0; i < length; ++i)
            append(text, line[i].character);
        return Encode(emulation, text);
    }
    std::string bytes;
    CGridCell style;
    CString run;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (!line[i].SameStyle(style))
        {
            bytes += Encode(emulation, run);
            run.clear();
            bytes += StyleChange(style, line[i]);
            style = line[i];
        }
        append(run, line[i].character);
    }
    return bytes + Encode(emulation, run) + StyleChange(style, {});
}
} // namespace

std::optional<Emulation> FindEmulation(CStringView name)
{
    constexpr std::pair<CStringView, Emulation> kNames[] = {{u"ESC/P", Emulation::EscP},
                                                            {u"PlainTextASCII", Emulation::PlainASCII},
                                                            {u"PlainTextUNICODE", Emulation::PlainUnicode},
                                                            {u"PlainTextUTF8", Emulation::PlainUTF8},
                                                            {u"PlainTextANSI", Emulation::PlainANSI}};
    for (const auto& [known, emulation] : kNames)
    {
        if (known == name)
            return emulation;
    }
    return std::nullopt;
}

std::string BeginDocument(Emulation emulation)
{
    switch (emulation)
    {
    case Emulation::EscP:
        return {kEscape, '@'}; // initialise the printer
    case Emulation::PlainUnicode:
        return "\xFF\xFE";
    default:
        return {};
    }
}

std::string RenderPage(Emulation emulation, const std::vector<CGridLine>& lines, bool formFeed)
{
    std::size_t count = lines.size();
    // A form feed moves on to the next sheet; without one, the page keeps its height in blank lines.
    if (formFeed)
    {
        while (count > 0 && RenderLine(emulation, lines[count - 1]).empty())
            --count;
    }
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += RenderLine(emulation, lines[i]) + Encode(emulation, u"\r\n");
    if (formFeed)
        bytes += Encode(emulation, CString(1, kFormFeed));
    return bytes;
}
