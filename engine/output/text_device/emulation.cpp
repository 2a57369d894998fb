#include "engine/output/text_device/emulation.h"

#include "platform/encoding.h"
#include "platform/text.h"

namespace
{
constexpr char kEscape = '\x1B';
constexpr char kFormFeed = '\x0C';
/// The character table that ESC/P printers start with.
constexpr int kPrinterCodePage = CP_OEM_US;

/// The code page of each emulation that writes one.
int GetCodePage(Emulation emulation, int ansiCodePage)
{
    return emulation == Emulation::PlainANSI ? ansiCodePage : kPrinterCodePage;
}

std::string Encode(Emulation emulation, CStringView text, int ansiCodePage)
{
    switch (emulation)
    {
    case Emulation::PlainUnicode:
        return std::string(reinterpret_cast<const char*>(AsBytes(text).data()), AsBytes(text).size());
    case Emulation::PlainUTF8:
        return ToUtf8(text);
    case Emulation::PlainASCII:
    case Emulation::PlainANSI:
    case Emulation::EscP:
        return ToCodePage(text, GetCodePage(emulation, ansiCodePage));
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

/// Writes the cells' characters in the emulation's code page so that each keeps its columns. A wide character takes
/// two where it is written in more than one byte; where it is not (a code page that lacks it writes its stand-in in
/// one), a blank keeps the second column. A mark goes with its letter where the code page can write it, joined to
/// the letter or by itself; its stand-in would take a column of its own.
class CCellWriter
{
public:
    CCellWriter(Emulation emulation, int ansiCodePage)
        : m_bUnicode(emulation == Emulation::PlainUnicode || emulation == Emulation::PlainUTF8),
          m_nCodePage(GetCodePage(emulation, ansiCodePage))
    {
    }

    void Append(CString& text, const CGridCell& cell)
    {
        if (cell.character == CGridCell::kWideRightHalf)
        {
            if (!m_bUnicode && !TakesTwoBytes(m_previous))
                text += u' ';
            return;
        }
        m_previous = cell.character;
        CString letter;
        AppendCodePoint(letter, cell.character);
        for (std::size_t at = 0; at < cell.marks.size();)
        {
            const std::size_t start = at;
            NextCodePoint(cell.marks, at);
            const CStringView mark = CStringView(cell.marks).substr(start, at - start);
            if (m_bUnicode || WritesMark(letter, mark))
                letter += mark;
        }
        text += letter;
    }

private:
    bool TakesTwoBytes(char32_t character) const
    {
        CString alone;
        AppendCodePoint(alone, character);
        return ToCodePage(alone, m_nCodePage).size() > 1;
    }

    bool WritesMark(CStringView letter, CStringView mark) const
    {
        const CString marked = Concat({letter, mark});
        return ToCodePage(marked, m_nCodePage) != ToCodePage(letter, m_nCodePage) + ToCodePage(u"?", m_nCodePage);
    }

    bool m_bUnicode;
    int m_nCodePage;
    char32_t m_previous = 0;
};

std::string RenderLine(Emulation emulation, const CGridLine& line, int ansiCodePage)
{
    std::size_t length = line.size();
    while (length > 0 && line[length - 1].IsBlank() && !line[length - 1].underline)
        --length;
    CCellWriter writer(emulation, ansiCodePage);
    const auto append = [&](CString& text, const CGridCell& cell) { writer.Append(text, cell); };
    const auto encode = [&](CStringView text) { return Encode(emulation, text, ansiCodePage); };
    if (emulation != Emulation::EscP)
    {
        CString text;
        for (std::size_t i = 0; i < length; ++i)
            append(text, line[i]);
        return encode(text);
    }
    std::string bytes;
    CGridCell style;
    CString run;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (!line[i].SameStyle(style))
        {
            bytes += encode(run);
            run.clear();
            bytes += StyleChange(style, line[i]);
            style = line[i];
        }
        append(run, line[i]);
    }
    return bytes + encode(run) + StyleChange(style, {});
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

std::string RenderPage(Emulation emulation, const std::vector<CGridLine>& lines, bool formFeed, int ansiCodePage)
{
    std::size_t count = lines.size();
    // A form feed moves on to the next sheet; without one, the page keeps its height in blank lines.
    if (formFeed)
    {
        while (count > 0 && RenderLine(emulation, lines[count - 1], ansiCodePage).empty())
            --count;
    }
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += RenderLine(emulation, lines[i], ansiCodePage) + Encode(emulation, u"\r\n", ansiCodePage);
    if (formFeed)
        bytes += Encode(emulation, CString(1, kFormFeed), ansiCodePage);
    return bytes;
}
