/*
 * Turns RTF into paragraphs of formatted runs and inline pictures; input that is not RTF becomes
 * one plain paragraph. The lexer's tokens go one at a time through CRtfParser, whose group state
 * is saved at an opening brace and restored at the closing one. The destination in that state
 * decides where bytes go: to the last paragraph, a font name, the colour table, the picture being
 * gathered, or nowhere. Font and colour numbers are looked up as they are read, so the tables must
 * come before the text that uses them. Bytes of multi-byte characters wait in a buffer until the
 * next flush.
 */
#include "components/export_assembly/rtf_reader.h"

#include "components/rtf/rtf_code_pages.h"
#include "components/rtf/rtf_lexer.h"
#include "platform/encoding.h"

#include <map>

namespace
{
/// Deeper groups are read as if they were at this depth; only a damaged text nests so far.
constexpr std::size_t kDeepestGroup = 512;
constexpr int kSystemCodePage = 1252;

enum class Destination
{
    Text,
    FontTable,
    ColorTable,
    Picture,
    Skipped
};

/// A picture as its group gives it: its data, and its size as "\\picwN", "\\picwgoalN" and "\\picscalexN" say.
struct CPictureGroup
{
    std::size_t depth = 0; ///< of the group's state on the stack
    std::string hex;
    CByteArray bytes;
    int width = 0, height = 0;         ///< pixels
    int goalWidth = 0, goalHeight = 0; ///< twips
    int scaleX = 100, scaleY = 100;    ///< per cent

    std::optional<CInlinePicture> Finish() const;
};

// An inch is 914400 EMU, 1440 twips or 96 pixels: 914400 / 1440 = 635 and 914400 / 96 = 9525.
constexpr Emu kEmuPerTwip = 635;
constexpr Emu kEmuPerPixel = 9525;

/// One side of the picture: the size that the writer meant it to have, else its pixels at 96 dots per inch.
Emu SideOf(int goal, int pixels, int scale)
{
    // A goal of 1440 twips at 50 per cent gives 1440 * 635 * 50 / 100 = 457200, half an inch. A
    // goal of zero or less falls back on the pixels, and a scale of zero counts as 1 per cent.
    const Emu side = goal > 0 ? goal * kEmuPerTwip : std::max(pixels, 0) * kEmuPerPixel;
    return side * std::clamp(scale, 1, 1000) / 100;
}

// Yields nothing when there are no bytes or when a side comes to zero, as for a group that gives
// neither goal nor pixels.
std::optional<CInlinePicture> CPictureGroup::Finish() const
{
    CInlinePicture picture{bytes, SideOf(goalWidth, width, scaleX), SideOf(goalHeight, height, scaleY)};
    // Only hex digits are gathered.
    const auto nibble = [](char digit) { return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10; };
    // Two digits make a byte, the high half first: "fF" gives 15 * 16 + 15 = 255. An odd digit at
    // the end is dropped. These bytes follow those that came as binary data.
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        picture.bytes.push_back(static_cast<std::uint8_t>(nibble(hex[at]) * 16 + nibble(hex[at + 1])));
    if (picture.bytes.empty() || picture.width <= 0 || picture.height <= 0)
        return std::nullopt;
    return picture;
}

// What a group inherits and gives back: a copy is pushed at the opening brace, so after "{\b x}y"
// the y is not bold.
struct CGroupState
{
    CRunFormat format;
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    Destination destination = Destination::Text;
    // From \f, or -1 while none is chosen; within the font table, the number of the entry being
    // read.
    int font = -1;
};

// These words drop their group even without a \* before them. A field's instruction is listed but
// its result is not, so the result stays as text; nonshppict holds a second copy of a picture that
// shppict already gives.
bool IsSkippedDestination(std::string_view word)
{
    static constexpr std::string_view kSkipped[] = {"stylesheet",
                                                    "info",
                                                    "object",
                                                    "header",
                                                    "footer",
                                                    "headerl",
                                                    "headerr",
                                                    "headerf",
                                                    "footerl",
                                                    "footerr",
                                                    "footerf",
                                                    "footnote",
                                                    "fldinst",
                                                    "themedata",
                                                    "datastore",
                                                    "listtable",
                                                    "listoverridetable",
                                                    "rsidtbl",
                                                    "generator",
                                                    "xmlnstbl",
                                                    "mmathPr",
                                                    "latentstyles",
                                                    "colorschememapping",
                                                    "pgdsctbl",
                                                    "filetbl",
                                                    "revtbl",
                                                    "userprops",
                                                    "nonshppict",
                                                    "bkmkstart",
                                                    "bkmkend",
                                                    "private"};
    return std::ranges::find(kSkipped, word) != std::end(kSkipped);
}

/// The text that a control word stands for, or none.
std::u16string_view CharacterOfWord(std::string_view word)
{
    // The text has no table, page or column of its own: a row of a table becomes a paragraph with its cells parted
    // by tabs, and a page or column break still parts what stands before it from what follows.
    static const std::map<std::string_view, std::u16string_view> kCharacters{
        {"line", u"\n"},          {"page", u"\n"},        {"column", u"\n"},      {"tab", u"\t"},
        {"cell", u"\t"},          {"nestcell", u"\t"},    {"emdash", u"\u2014"},  {"endash", u"\u2013"},
        {"bullet", u"\u2022"},    {"lquote", u"\u2018"},  {"rquote", u"\u2019"},  {"ldblquote", u"\u201C"},
        {"rdblquote", u"\u201D"}, {"emspace", u"\u2003"}, {"enspace", u"\u2002"}, {"qmspace", u"\u2005"},
        {"zwj", u"\u200D"},       {"zwnj", u"\u200C"}};
    const auto found = kCharacters.find(word);
    return found == kCharacters.end() ? std::u16string_view() : found->second;
}

// Good for one Parse(), which moves the paragraphs out. Until then m_paragraphs has at least one
// element, which lets the methods use back() unchecked. The RTF is only viewed, so it must outlive
// the parser.
class CRtfParser
{
public:
    CRtfParser(std::string_view rtf, const CRunFormat& defaultFormat) : m_rtf(rtf), m_defaultFormat(defaultFormat)
    {
        m_state.format = defaultFormat;
        m_paragraphs.emplace_back();
    }

    std::vector<CParagraph> Parse();

private:
    void Read(const CRtfToken& token);
    void OpenGroup();
    void CloseGroup();
    void ApplyControlWord(std::string_view word, std::optional<int> number);
    void ApplySymbol(char symbol);
    void AddByte(char byte);
    void AddText(std::u16string_view text);
    void FlushBytes();
    void EndParagraph();
    void EndRow();
    void ReadPictureWord(std::string_view word, int parameter);
    void EndPicture();
    int GetCodePage() const;

    std::string_view m_rtf;
    CRunFormat m_defaultFormat;
    CGroupState m_state;
    std::vector<CGroupState> m_stack;
    // Open groups beyond kDeepestGroup, which have no saved state; they are counted off before the
    // stack is popped again.
    std::size_t m_nOverflowDepth = 0;
    std::vector<CParagraph> m_paragraphs;
    CRtfBytes m_bytes; ///< of a multi-byte character that \' escapes spell out
    CRtfCodePages m_codePages{kSystemCodePage};
    std::map<int, std::u16string> m_fonts; ///< faces
    // Kept as raw bytes until the entry ends, because the words before the name settle its code
    // page.
    std::string m_fontName;
    std::vector<COLORREF> m_colors;
    int m_nRed = 0, m_nGreen = 0, m_nBlue = 0;
    // Tells a black entry, "\red0\green0\blue0", from an empty one, which stands for the default
    // colour.
    bool m_bColorGiven = false;
    bool m_bAtGroupStart = false;
    bool m_bNextDestinationSkipped = false;
    CPictureGroup m_picture;
};

std::vector<CParagraph> CRtfParser::Parse()
{
    CRtfLexer lexer(m_rtf);
    while (const std::optional<CRtfToken> token = lexer.Next())
    {
        // The characters that stand in for a Unicode escape are for readers without Unicode.
        if (!token->isFallback)
            Read(*token);
        // Set after Read(), so that while a token is read the flag tells whether the token before
        // it opened a group.
        m_bAtGroupStart = token->kind == RtfTokenKind::Open;
    }
    FlushBytes();
    // A final \par leaves an empty paragraph open, which goes here: "a\par b\par" gives two
    // paragraphs, not three. One paragraph stays even when there is no text at all.
    while (m_paragraphs.size() > 1 && m_paragraphs.back().IsEmpty())
        m_paragraphs.pop_back();
    return std::move(m_paragraphs);
}

void CRtfParser::Read(const CRtfToken& token)
{
    switch (token.kind)
    {
    case RtfTokenKind::Open:
        OpenGroup();
        break;
    case RtfTokenKind::Close:
        CloseGroup();
        break;
    case RtfTokenKind::Text:
        // Line ends in the source only wrap it; breaks that belong to the text come as control
        // words or symbols.
        for (const char byte : token.spelling)
            if (byte != '\r' && byte != '\n')
                AddByte(byte);
        break;
    case RtfTokenKind::Hex:
        AddByte(static_cast<char>(token.byte));
        break;
    case RtfTokenKind::Symbol:
        ApplySymbol(token.name.front());
        break;
    case RtfTokenKind::Word:
        ApplyControlWord(token.name, token.number);
        break;
    case RtfTokenKind::Binary:
        // Binary data is no text in any group; in a picture it is the picture's.
        FlushBytes();
        if (m_state.destination == Destination::Picture)
            m_picture.bytes.insert(m_picture.bytes.end(), token.spelling.begin(), token.spelling.end());
        break;
    case RtfTokenKind::Broken:
        break;
    }
}

void CRtfParser::OpenGroup()
{
    FlushBytes();
    // From here on no state is saved, so a \b in the 513th group holds until the 512th closes.
    if (m_stack.size() == kDeepestGroup)
    {
        ++m_nOverflowDepth;
        return;
    }
    m_stack.push_back(m_state);
}

void CRtfParser::CloseGroup()
{
    FlushBytes();
    if (m_nOverflowDepth > 0)
    {
        --m_nOverflowDepth;
        return;
    }
    if (m_stack.empty())
        return;
    // An entry without its semicolon, such as "{\f0 Arial}", still counts. It has to be stored
    // before the state is restored, as the font number is in m_state.
    if (m_state.destination == Destination::FontTable && !m_fontName.empty())
        ApplySymbol(';');
    // Groups inside the picture inherit its destination, so the depth tells them apart: if \pict
    // came with 3 states on the stack, an inner group makes them 4, and its end leaves the picture
    // open.
    if (m_state.destination == Destination::Picture && m_stack.size() == m_picture.depth)
        EndPicture();
    m_state = m_stack.back();
    m_stack.pop_back();
}

void CRtfParser::ApplySymbol(char symbol)
{
    switch (symbol)
    {
    case '\\':
    case '{':
    case '}':
        AddByte(symbol);
        break;
    case '~':
        AddText(u"\u00A0");
        break;
    case '-':
        AddText(u"\u00AD");
        break;
    case '_':
        AddText(u"\u2011");
        break;
    case '*':
        // It makes the destination that it starts ignorable, and nothing else: in the middle of a group it says
        // nothing of the group.
        m_bNextDestinationSkipped = m_bAtGroupStart;
        break;
    // AddByte() hands a semicolon over for the two tables, and this hands it back for the other
    // destinations. The two sets must not overlap, or the calls would never end.
    case ';':
        if (m_state.destination == Destination::FontTable)
            m_fonts[m_state.font] =
                DecodeRtfBytes(std::exchange(m_fontName, {}), m_codePages.GetCodePage(m_state.font));
        else if (m_state.destination == Destination::ColorTable)
        {
            // "\colortbl;\red255\green0\blue0;" makes two entries: the empty first one is the
            // default colour, and red becomes number 1, which \cf1 asks for.
            m_colors.push_back(m_bColorGiven ? RGB(m_nRed, m_nGreen, m_nBlue) : m_defaultFormat.color);
            m_nRed = m_nGreen = m_nBlue = 0;
            m_bColorGiven = false;
        }
        else
            AddByte(symbol);
        break;
    case '\r':
    case '\n':
        // A backslash before a line end means the same as \par.
        EndParagraph();
        break;
    default:
        break;
    }
}

// The destination is looked at before most words, since the same word can differ by place: \f
// names an entry in the font table but chooses a font in the text. Formatting goes into m_state
// and so ends with its group. \fs counts half points: \fs24 gives a size of 12.
void CRtfParser::ApplyControlWord(std::string_view word, std::optional<int> number)
{
    // Waiting bytes belong to the font in force before this word, which may be about to change it.
    FlushBytes();
    const bool hasParameter = number.has_value();
    const int parameter = number.value_or(0);
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParameter || parameter != 0;
    // The mark that \* leaves lasts for one control word. shppict is let through because the
    // picture to be shown is in a group inside it.
    if (std::exchange(m_bNextDestinationSkipped, false) && m_state.destination == Destination::Text &&
        word != "fonttbl" && word != "colortbl" && word != "shppict")
    {
        m_state.destination = Destination::Skipped;
        return;
    }
    if (word == "pict" && m_state.destination == Destination::Text)
    {
        m_state.destination = Destination::Picture;
        // Starts afresh, with no data and scales of 100, and notes the depth that CloseGroup()
        // compares with.
        m_picture = {m_stack.size()};
    }
    else if (m_state.destination == Destination::Picture)
        ReadPictureWord(word, parameter);
    else if (word == "fonttbl")
        m_state.destination = Destination::FontTable;
    else if (word == "colortbl")
        m_state.destination = Destination::ColorTable;
    else if (IsSkippedDestination(word))
        m_state.destination = Destination::Skipped;
    else if (m_state.destination == Destination::FontTable)
    {
        if (word == "f")
            m_state.font = parameter;
        else
            m_codePages.ApplyFontWord(m_state.font, word, number);
    }
    else if (m_state.destination == Destination::ColorTable)
    {
        int* channel = word == "red" ? &m_nRed : word == "green" ? &m_nGreen : word == "blue" ? &m_nBlue : nullptr;
        if (channel)
        {
            *channel = std::clamp(parameter, 0, 255);
            m_bColorGiven = true;
        }
    }
    else if (m_state.destination == Destination::Skipped || m_codePages.ApplyDocumentWord(word, number))
        return; // what a skipped group says changes nothing of the text; a code page changes no format
    else if (word == "par")
        EndParagraph();
    else if (const std::u16string_view character = CharacterOfWord(word); !character.empty())
        AddText(character);
    else if (word == "row" || word == "nestrow")
        EndRow();
    else if (word == "pard" || word == "ql")
        m_state.alignment = HorizontalAlignment::Left;
    else if (word == "qc")
        m_state.alignment = HorizontalAlignment::Center;
    else if (word == "qr")
        m_state.alignment = HorizontalAlignment::Right;
    else if (word == "qj")
        m_state.alignment = HorizontalAlignment::Justified;
    else if (word == "plain")
    {
        const std::u16string face = m_state.format.face;
        m_state.format = m_defaultFormat;
        m_state.format.face = face;
        // Plain text's bytes are in the default font's code page.
        m_state.font = -1;
    }
    else if (word == "b")
        m_state.format.bold = on;
    else if (word == "i")
        m_state.format.italic = on;
    else if (word == "ul")
        m_state.format.underline = on;
    else if (word == "ulnone")
        m_state.format.underline = false;
    else if (word == "strike")
        m_state.format.strikeOut = on;
    else if (word == "fs" && hasParameter && parameter > 0)
        m_state.format.size = std::min(parameter, 2000) / 2.0;
    else if (word == "f" && hasParameter)
    {
        // Kept even if the table lacks this font, as the code page is looked up by it; the face
        // then stays as it was.
        m_state.font = parameter;
        const auto font = m_fonts.find(parameter);
        if (font != m_fonts.end() && !font->second.empty())
            m_state.format.face = font->second;
    }
    else if (word == "cf" && hasParameter)
        m_state.format.color = parameter > 0 && static_cast<std::size_t>(parameter) < m_colors.size()
                                   ? m_colors[static_cast<std::size_t>(parameter)]
                                   : m_defaultFormat.color;
    else if (const std::optional<char16_t> unit = CRtfToken{RtfTokenKind::Word, {}, word, number}.UnicodeUnit())
        AddText(std::u16string_view(&*unit, 1));
}

int CRtfParser::GetCodePage() const
{
    return m_codePages.GetCodePage(m_state.font);
}

// Other picture words are ignored. A word without a number sets 0, which SideOf() takes as not
// given in the case of a goal.
void CRtfParser::ReadPictureWord(std::string_view word, int parameter)
{
    const std::pair<std::string_view, int*> kSizes[] = {
        {"picw", &m_picture.width},          {"pich", &m_picture.height},      {"picwgoal", &m_picture.goalWidth},
        {"pichgoal", &m_picture.goalHeight}, {"picscalex", &m_picture.scaleX}, {"picscaley", &m_picture.scaleY}};
    for (const auto& [name, value] : kSizes)
        if (word == name)
            *value = parameter;
}

void CRtfParser::EndPicture()
{
    // The picture becomes a run of its own with no text, in the format and alignment of its group,
    // so this has to happen before the group's state is dropped.
    if (std::optional<CInlinePicture> picture = m_picture.Finish())
    {
        CParagraph& paragraph = m_paragraphs.back();
        paragraph.alignment = m_state.alignment;
        paragraph.runs.push_back({u"", m_state.format, {}, 0, std::move(picture)});
    }
    m_picture = {};
}

void CRtfParser::AddByte(char byte)
{
    if (m_state.destination == Destination::Picture)
    {
        // Blanks and line ends between the digits stop here; Finish() converts without checking
        // and relies on that.
        if (std::isxdigit(static_cast<unsigned char>(byte)))
            m_picture.hex += byte;
        return;
    }
    if (m_state.destination == Destination::FontTable)
    {
        if (byte != ';')
            m_fontName += byte;
        else
            ApplySymbol(';');
        return;
    }
    if (m_state.destination == Destination::ColorTable && byte == ';')
    {
        ApplySymbol(';');
        return;
    }
    if (m_state.destination != Destination::Text)
        return;
    // Once a byte waits, ASCII has to join it, since the second byte of a double-byte character
    // can be below 0x80: 83 5C is a single character in code page 932. What gathers up to the next
    // flush is decoded together.
    if (static_cast<unsigned char>(byte) < 0x80 && m_bytes.IsEmpty())
    {
        const char16_t unit = static_cast<unsigned char>(byte);
        AddText(std::u16string_view(&unit, 1));
        return;
    }
    m_bytes.Add(static_cast<unsigned char>(byte));
}

// Decodes in the code page of m_state.font, so it must run before that changes; the handlers of
// groups and control words call it first.
void CRtfParser::FlushBytes()
{
    if (!m_bytes.IsEmpty())
        AddText(m_bytes.Take(GetCodePage()));
}

void CRtfParser::AddText(std::u16string_view text)
{
    if (m_state.destination != Destination::Text || text.empty())
        return;
    CParagraph& paragraph = m_paragraphs.back();
    // The latest text decides, so an alignment word in mid-paragraph applies to the whole
    // paragraph once more text follows.
    paragraph.alignment = m_state.alignment;
    paragraph.endFormat = m_state.format;
    // Text arrives in pieces as small as one character, and pieces of equal format join into one
    // run. After a picture a new run begins, as the picture's run is to stay without text.
    if (!paragraph.runs.empty() && paragraph.runs.back().format == m_state.format && !paragraph.runs.back().picture)
        paragraph.runs.back().text += text;
    else
        paragraph.runs.push_back({std::u16string(text), m_state.format});
}

// Each cell ends in a tab, so a row of "a", tab, "b", tab loses the last tab here. Only one goes:
// if the last cell is empty, the tab that parts it from its neighbour stays. A run left without
// text is removed.
void CRtfParser::EndRow()
{
    if (m_state.destination != Destination::Text)
        return;
    FlushBytes();
    std::vector<CRun>& runs = m_paragraphs.back().runs;
    if (!runs.empty() && runs.back().text.ends_with(u'\t'))
    {
        runs.back().text.pop_back();
        if (runs.back().text.empty())
            runs.pop_back();
    }
    EndParagraph();
}

void CRtfParser::EndParagraph()
{
    if (m_state.destination != Destination::Text)
        return;
    // Must come before the new paragraph is added, or the waiting bytes would land in that one.
    FlushBytes();
    m_paragraphs.back().alignment = m_state.alignment;
    // An empty paragraph takes the format in force at its end, not the one it began with.
    if (m_paragraphs.back().runs.empty())
        m_paragraphs.back().endFormat = m_state.format;
    m_paragraphs.emplace_back();
    m_paragraphs.back().endFormat = m_state.format;
}
} // namespace

std::vector<CParagraph> ReadRtfParagraphs(std::string_view rtf, const CRunFormat& defaultFormat)
{
    // The signature has to be the very first bytes. Anything else, even RTF after a blank, is
    // taken whole as text in the system's ANSI code page and is not split at line breaks. Empty
    // input gives one paragraph without runs.
    if (!rtf.starts_with("{\\rtf"))
    {
        CParagraph plain;
        plain.endFormat = defaultFormat;
        if (!rtf.empty())
            plain.runs.push_back({FromCodePage(rtf, CP_ACP), defaultFormat});
        return {plain};
    }
    return CRtfParser(rtf, defaultFormat).Parse();
}
