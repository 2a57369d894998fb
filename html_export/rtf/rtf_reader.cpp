// The reading side of the converter: groups, control words, destinations, the colour and font tables, and the
// characters, including hexadecimal escapes, binary data, Unicode characters and double-byte characters.
#include "html_export/rtf/rtf_to_html.h"

#include "platform/encoding.h"

#include <limits>

namespace
{
constexpr std::size_t kLongestKeyword = 29;
constexpr std::size_t kLongestParameter = 19;
constexpr std::size_t kLongestFontName = 255;

/// Colour and font numbers beyond this are not stored: a source cannot make the tables grow without bound.
constexpr int kLargestTableNumber = 0x7FFF;

constexpr para_prop kDefaultParagraph{};
constexpr char_prop kDefaultCharacter{};

bool IsLetter(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsDigit(unsigned char byte)
{
    return byte >= '0' && byte <= '9';
}

bool IsBlank(unsigned char byte)
{
    return byte == ' ' || byte == '\r' || byte == '\n';
}

std::optional<int> HexDigitValue(unsigned char byte)
{
    if (IsDigit(byte))
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return std::nullopt;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

template <class Table, class Value>
void StoreAt(Table& table, int number, Value value)
{
    if (number < 0 || number > kLargestTableNumber)
        return;
    if (static_cast<std::size_t>(number) >= table.size())
        table.resize(static_cast<std::size_t>(number) + 1);
    table[static_cast<std::size_t>(number)] = std::move(value);
}
} // namespace

std::optional<unsigned char> CRTFToHTMLConverter::NextByte()
{
    if (m_nPosition >= m_input.size())
        return std::nullopt;
    return static_cast<unsigned char>(m_input[m_nPosition++]);
}

void CRTFToHTMLConverter::SeedTables()
{
    // Until the source's own tables replace them, colour 0 and font 0 are those of the job.
    m_colorTable.push_back(m_owner ? m_owner->defaultColor : 0);
    m_fontNames.push_back(m_owner ? m_owner->defaultFontFace : CString());
    m_fontCodePages.push_back(m_nCodePage);
}

int CRTFToHTMLConverter::ParseRtf()
{
    SeedTables();
    m_paragraph = kDefaultParagraph;
    m_bParagraphChanged = true;
    m_character = kDefaultCharacter;
    m_bLeadBytePending = false;
    m_bTrailByte = false;

    while (const std::optional<unsigned char> byte = NextByte())
    {
        if (m_nDepth < 0)
            return RtfResult::StackUnderflow;
        if (const int result = ParseByte(*byte); result != RtfResult::OK)
            return result;
    }
    EndParagraph(m_paragraphStack.empty() ? m_paragraph : m_paragraphStack.back());
    if (m_nDepth < 0)
        return RtfResult::StackUnderflow;
    return m_nDepth > 0 ? RtfResult::UnmatchedBrace : RtfResult::OK;
}

int CRTFToHTMLConverter::ParseByte(unsigned char byte)
{
    if (m_inputState == InputState::Binary)
        return ParseChar(byte);
    switch (byte)
    {
    case '\r':
    case '\n':
        return RtfResult::OK;
    case '\\':
        return ParseKeyword();
    case '{':
        return PushState();
    case '}':
        return PopState();
    default:
        break;
    }
    if (m_inputState == InputState::Normal)
        return ParseChar(byte);
    if (m_inputState != InputState::Hex)
        return RtfResult::Assertion;
    const std::optional<int> digit = HexDigitValue(byte);
    if (!digit)
        return RtfResult::InvalidHex;
    m_nHexValue = m_nHexValue * 16 + *digit;
    if (++m_nHexDigits < 2)
        return RtfResult::OK;
    const int value = m_nHexValue;
    m_nHexValue = 0;
    m_nHexDigits = 0;
    m_inputState = InputState::Normal;
    return ParseChar(value);
}

int CRTFToHTMLConverter::ReadControlWord(CControlWord& word)
{
    word = {};
    std::optional<unsigned char> byte = NextByte();
    if (!byte)
        return RtfResult::EndOfFile;
    if (!IsLetter(*byte))
    {
        word.name.assign(1, static_cast<char>(*byte));
        return RtfResult::OK;
    }
    while (byte && IsLetter(*byte) && word.name.size() < kLongestKeyword)
    {
        word.name += static_cast<char>(*byte);
        byte = NextByte();
    }
    if (!byte)
        return RtfResult::EndOfFile;

    const bool isNegative = *byte == '-';
    if (isNegative && !(byte = NextByte()))
        return RtfResult::EndOfFile;
    // Beyond the largest parameter the digits are still read, but the value stops growing, so that it cannot overflow.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    std::int64_t parameter = 0;
    std::size_t digits = 0;
    while (IsDigit(*byte) && digits < kLongestParameter)
    {
        parameter = std::min(parameter * 10 + (*byte - '0'), kLargest + 1);
        ++digits;
        if (!(byte = NextByte()))
            return RtfResult::EndOfFile;
    }
    if (digits > 0)
    {
        word.hasParameter = true;
        word.parameter = static_cast<int>(std::min(parameter, kLargest) * (isNegative ? -1 : 1));
    }
    // A blank belongs to the control word; any other byte that ends it is read again.
    if (*byte != ' ')
        PutBack();
    return RtfResult::OK;
}

int CRTFToHTMLConverter::ParseKeyword()
{
    CControlWord word;
    if (const int result = ReadControlWord(word); result != RtfResult::OK)
        return result;
    return TranslateKeyword(word);
}

int CRTFToHTMLConverter::TranslateKeyword(const CControlWord& word)
{
    const CRtfKeyword* row = FindRtfKeyword(word.name);
    if (!row)
    {
        // "\*" before a control word that is not understood makes its whole group a skipped destination.
        if (m_bSkipUnknown)
            m_destination = Destination::Skip;
        m_bSkipUnknown = false;
        return RtfResult::OK;
    }
    m_bSkipUnknown = false;
    switch (row->kind)
    {
    case KeywordKind::Character:
        return ParseChar(row->index);
    case KeywordKind::Destination:
        m_destination = Destination::Skip;
        return RtfResult::OK;
    case KeywordKind::Property:
        return ApplyPropChange(row->index, row->useDefault || !word.hasParameter ? row->defaultValue : word.parameter);
    case KeywordKind::Special:
        return ParseSpecialKeyword(row->index, word.hasParameter ? word.parameter : 0);
    }
    return RtfResult::BadTable;
}

int CRTFToHTMLConverter::ApplyPropChange(int index, int value)
{
    if (m_destination == Destination::Skip)
        return RtfResult::OK;
    const CRtfProperty* property = FindRtfProperty(index);
    if (!property)
        return RtfResult::BadTable;

    const auto byte = static_cast<std::uint8_t>(value);
    switch (property->action)
    {
    case PropertyAction::Byte:
    case PropertyAction::Word:
        switch (index)
        {
        case ipropBold:
            m_character.bold = byte;
            break;
        case ipropItalic:
            m_character.italic = byte;
            break;
        case ipropUnderline:
            m_character.underline = byte;
            break;
        case ipropLeftInd:
            m_paragraph.leftIndent = value;
            break;
        case ipropRightInd:
            m_paragraph.rightIndent = value;
            break;
        case ipropFirstInd:
            m_paragraph.firstIndent = value;
            break;
        case ipropCols:
            m_section.columns = value;
            break;
        case ipropPgnX:
            m_section.pageNumberX = value;
            break;
        case ipropPgnY:
            m_section.pageNumberY = value;
            break;
        case ipropXaPage:
            m_document.pageWidth = value;
            break;
        case ipropYaPage:
            m_document.pageHeight = value;
            break;
        case ipropXaLeft:
            m_document.leftMargin = value;
            break;
        case ipropXaRight:
            m_document.rightMargin = value;
            break;
        case ipropYaTop:
            m_document.topMargin = value;
            break;
        case ipropYaBottom:
            m_document.bottomMargin = value;
            break;
        case ipropPgnStart:
            m_document.firstPageNumber = value;
            break;
        case ipropSbk:
            m_section.breakKind = byte;
            break;
        case ipropPgnFormat:
            m_section.pageNumberFormat = byte;
            break;
        case ipropFacingp:
            m_document.facingPages = byte;
            break;
        case ipropLandscape:
            m_document.landscape = byte;
            break;
        case ipropJust:
            m_paragraph.justification = byte;
            break;
        case ipropColor:
            m_character.colour = value;
            break;
        case ipropFont:
            m_character.font = value;
            break;
        case ipropFontSize:
            m_character.size = value;
            break;
        default:
            return RtfResult::BadTable;
        }
        break;
    case PropertyAction::Special:
        if (const int result = ParseSpecialProperty(index); result != RtfResult::OK)
            return result;
        break;
    }

    if (property->group == PropertyGroup::Character)
        UpdateSpans();
    else if (property->group == PropertyGroup::Paragraph)
        m_bParagraphChanged = true;
    return RtfResult::OK;
}

int CRTFToHTMLConverter::ParseSpecialProperty(int index)
{
    switch (index)
    {
    case ipropPard:
        // "\pard" right after "\par" starts a paragraph of its own, which needs no line break.
        m_paragraph = kDefaultParagraph;
        m_nPendingBreaks = std::max(m_nPendingBreaks - 1, 0);
        return RtfResult::OK;
    case ipropPlain:
        m_character = kDefaultCharacter;
        return RtfResult::OK;
    case ipropSectd:
        m_section = {};
        return RtfResult::OK;
    default:
        return RtfResult::BadTable;
    }
}

int CRTFToHTMLConverter::ParseSpecialKeyword(int index, int parameter)
{
    // Binary data is counted in skipped destinations too, so that picture bytes cannot be taken for braces.
    if (m_destination == Destination::Skip && index != SpecialKeyword::Binary)
        return RtfResult::OK;
    switch (index)
    {
    case SpecialKeyword::Binary:
        if (parameter > 0)
        {
            m_nBinaryCount = parameter;
            m_inputState = InputState::Binary;
        }
        return RtfResult::OK;
    case SpecialKeyword::Hex:
        m_inputState = InputState::Hex;
        return RtfResult::OK;
    case SpecialKeyword::SkipUnknown:
        m_bSkipUnknown = true;
        return RtfResult::OK;
    case SpecialKeyword::Break:
        ++m_nPendingBreaks;
        return RtfResult::OK;
    case SpecialKeyword::ColorTable:
        return ReadColorTable();
    case SpecialKeyword::FontTable:
        return ReadFontTable();
    case SpecialKeyword::Unicode:
        return ParseUnicode(parameter);
    default:
        return RtfResult::BadTable;
    }
}

int CRTFToHTMLConverter::ParseUnicode(int parameter)
{
    // The replacement that follows for readers without Unicode is one character or one "\'hh".
    if (const std::optional<unsigned char> byte = NextByte())
    {
        if (*byte == '\\')
        {
            const std::optional<unsigned char> second = NextByte();
            if (second == '\'')
                m_nPosition = std::min(m_nPosition + 2, m_input.size());
            else
                m_nPosition -= second ? 2 : 1;
        }
        else if (*byte == '{' || *byte == '}')
            PutBack(); // a group's brace is never a replacement
    }
    // The value is a UTF-16 code unit, written as a signed 16-bit number above 32767.
    const int unit = parameter < 0 ? parameter + 0x10000 : parameter;
    return ParseChar(unit & 0xFFFF, true);
}

int CRTFToHTMLConverter::PushState()
{
    m_stateStack.push_back({m_character, m_paragraph, m_section, m_document, m_destination, m_inputState});
    m_inputState = InputState::Normal;
    ++m_nDepth;
    return RtfResult::OK;
}

int CRTFToHTMLConverter::PopState()
{
    if (m_stateStack.empty())
        return RtfResult::StackUnderflow;
    const CRTFState saved = m_stateStack.back();
    m_stateStack.pop_back();
    --m_nDepth;
    m_character = saved.character;
    m_paragraph = saved.paragraph;
    m_section = saved.section;
    m_document = saved.document;
    m_destination = saved.destination;
    m_inputState = saved.input;
    if (!m_stateStack.empty())
        UpdateSpans();
    return RtfResult::OK;
}

int CRTFToHTMLConverter::GetCurrentCodePage() const
{
    if (m_openFonts.empty())
        return m_nCodePage;
    const int font = m_openFonts.back();
    return font >= 0 && static_cast<std::size_t>(font) < m_fontCodePages.size() ? m_fontCodePages[font] : m_nCodePage;
}

int CRTFToHTMLConverter::ParseChar(int character, bool isUnicode)
{
    if (m_inputState == InputState::Binary && --m_nBinaryCount <= 0)
        m_inputState = InputState::Normal;

    if (isUnicode)
    {
        m_bLeadBytePending = false;
        m_bTrailByte = false;
    }
    else if (m_bLeadBytePending)
    {
        m_bLeadBytePending = false;
        m_bTrailByte = true;
    }
    else
    {
        m_bTrailByte = false;
        m_bLeadBytePending = IsLeadByte(GetCurrentCodePage(), static_cast<unsigned char>(character));
        if (m_bLeadBytePending)
            m_nLeadByte = static_cast<unsigned char>(character);
    }

    if (m_destination != Destination::Skip)
        PrintChar(character, isUnicode);
    return RtfResult::OK;
}

int CRTFToHTMLConverter::ReadColorTable()
{
    int red = -1, green = -1, blue = -1;
    int entry = 0;
    while (const std::optional<unsigned char> byte = NextByte())
    {
        if (IsBlank(*byte))
            continue;
        if (*byte == '\\')
        {
            CControlWord word;
            if (ReadControlWord(word) != RtfResult::OK)
                return RtfResult::OK;
            if (!word.hasParameter)
                continue;
            if (EqualsNoCase(word.name, "red"))
                red = word.parameter;
            else if (EqualsNoCase(word.name, "green"))
                green = word.parameter;
            else if (EqualsNoCase(word.name, "blue"))
                blue = word.parameter;
        }
        else if (*byte == ';')
        {
            // The usual empty first entry keeps colour 0 as it was seeded.
            if (red != -1 && green != -1 && blue != -1)
                StoreAt(m_colorTable, entry, RGB(red, green, blue));
            ++entry;
            red = green = blue = 0;
        }
        else if (*byte == '}')
        {
            PutBack();
            return RtfResult::OK;
        }
    }
    return RtfResult::OK;
}

int CRTFToHTMLConverter::ReadFontTable()
{
    int number = 0;
    int codePage = m_nCodePage;
    std::string name;
    int level = 0;
    while (const std::optional<unsigned char> byte = NextByte())
    {
        if (IsBlank(*byte) && name.empty())
            continue;
        if (*byte == '{')
        {
            if (++level == 1)
                name.clear();
            continue;
        }
        if (*byte == '}')
        {
            if (level == 0)
            {
                PutBack();
                return RtfResult::OK;
            }
            --level;
            continue;
        }
        if (level > 1)
            continue;
        if (*byte == '\\')
        {
            CControlWord word;
            if (ReadControlWord(word) != RtfResult::OK)
                return RtfResult::OK;
            if (word.name == "f" && word.hasParameter)
                number = word.parameter;
            else if (word.name == "fcharset" && word.hasParameter)
                codePage = CodePageFromCharset(word.parameter, m_nCodePage);
        }
        else if (*byte == ';')
        {
            StoreFont(number, name, codePage);
            name.clear();
        }
        else if (name.size() < kLongestFontName)
            name += static_cast<char>(*byte);
        else
            name.back() = static_cast<char>(*byte);
    }
    return RtfResult::OK;
}

void CRTFToHTMLConverter::StoreFont(int number, const std::string& name, int codePage)
{
    StoreAt(m_fontNames, number, FromCodePage(name, codePage));
    StoreAt(m_fontCodePages, number, codePage);
}
