// The reading side of the converter: groups, control words, destinations, the colour and font tables, and the
// characters. The tokens, with hexadecimal escapes, binary data and the fallbacks of Unicode escapes, come from the
// RTF lexer that every reader of the module shares; what the words mean for HTML is said here.
#include "html_export/rtf/rtf_to_html.h"

#include <utility>

namespace
{
/// Longer words end here, and their further letters are text.
constexpr std::size_t kLongestKeyword = 29;
constexpr std::size_t kLongestFontName = 255;

/// Colour and font numbers beyond this are not stored: a source cannot make the tables grow without bound.
constexpr int kLargestTableNumber = 0x7FFF;

constexpr para_prop kDefaultParagraph{};
constexpr char_prop kDefaultCharacter{};

/// The byte-wide properties keep the low byte of their value.
constexpr std::uint8_t AsByte(int value)
{
    return static_cast<std::uint8_t>(value);
}

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\r' || byte == '\n';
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

void CRTFToHTMLConverter::SeedTables()
{
    // Until the source's own tables replace them, colour 0 and font 0 are those of the job.
    m_colorTable.push_back(m_owner ? m_owner->defaultColor : 0);
    m_fontNames.push_back(m_owner ? m_owner->defaultFontFace : CString());
}

int CRTFToHTMLConverter::ParseRtf()
{
    SeedTables();
    // Each text names its own code pages.
    m_codePages = CRtfCodePages(m_nCodePage);
    m_paragraph = kDefaultParagraph;
    m_bParagraphChanged = true;
    m_character = kDefaultCharacter;

    CRtfLexer lexer(m_input, kLongestKeyword);
    while (const std::optional<CRtfToken> token = lexer.Next())
    {
        if (const int result = ParseToken(*token); result != RtfResult::OK)
            return result;
    }
    FlushText();
    EndParagraph(m_paragraphStack.empty() ? m_paragraph : m_paragraphStack.back());
    if (m_nDepth < 0)
        return RtfResult::StackUnderflow;
    return m_nDepth > 0 ? RtfResult::UnmatchedBrace : RtfResult::OK;
}

int CRTFToHTMLConverter::ParseToken(const CRtfToken& token)
{
    // The characters that stand in for a Unicode escape are for readers without Unicode.
    if (token.isFallback)
        return RtfResult::OK;
    // "\*" makes the destination that it starts ignorable, and nothing else: in the middle of a group it says
    // nothing of the group.
    const bool isAtGroupStart = std::exchange(m_bAtGroupStart, token.kind == RtfTokenKind::Open);
    if (token.kind == RtfTokenKind::Symbol && token.name == "*" && !isAtGroupStart)
        return RtfResult::OK;
    if (token.fault == RtfFault::CutShort && token.kind != RtfTokenKind::Binary)
        return RtfResult::EndOfFile;
    if (token.fault == RtfFault::InvalidHex)
        return RtfResult::InvalidHex;
    const bool isBrace = token.kind == RtfTokenKind::Open || token.kind == RtfTokenKind::Close;
    if (m_destination == Destination::ColorTable && !isBrace)
        ReadColorTable(token);
    else if (m_destination == Destination::FontTable && !isBrace)
        ReadFontTable(token);
    else
    {
        switch (token.kind)
        {
        case RtfTokenKind::Open:
            FlushText();
            return PushState();
        case RtfTokenKind::Close:
            FlushText();
            return PopState();
        case RtfTokenKind::Text:
            for (const char byte : token.spelling)
                if (byte != '\r' && byte != '\n')
                    AddByte(static_cast<unsigned char>(byte));
            break;
        case RtfTokenKind::Hex:
            AddByte(token.byte);
            break;
        case RtfTokenKind::Word:
        case RtfTokenKind::Symbol:
            return TranslateKeyword(token.name, token.number);
        case RtfTokenKind::Binary: // data of pictures and objects, never text
        case RtfTokenKind::Broken:
            break;
        }
    }
    return RtfResult::OK;
}

int CRTFToHTMLConverter::TranslateKeyword(std::string_view name, std::optional<int> parameter)
{
    const CRtfKeyword* row = FindRtfKeyword(name);
    if (row && row->kind == KeywordKind::Character && row->index < 0x80)
    {
        m_bSkipUnknown = false;
        AddByte(static_cast<unsigned char>(row->index));
        return RtfResult::OK;
    }
    FlushText();
    if (!row)
    {
        // "\*" before a control word that is not understood makes its whole group a skipped destination.
        if (m_bSkipUnknown)
            m_destination = Destination::Skip;
        else if (m_destination != Destination::Skip && m_codePages.ApplyDocumentWord(name, parameter) && name == "deff")
            m_character.font = m_codePages.GetDefaultFont();
        m_bSkipUnknown = false;
        return RtfResult::OK;
    }
    m_bSkipUnknown = false;
    switch (row->kind)
    {
    case KeywordKind::Character:
        ParseChar(static_cast<char16_t>(row->index));
        return RtfResult::OK;
    case KeywordKind::Destination:
        m_destination = Destination::Skip;
        return RtfResult::OK;
    case KeywordKind::Property:
        return ApplyPropChange(row->index, row->useDefault || !parameter ? row->defaultValue : *parameter);
    case KeywordKind::Special:
        return ParseSpecialKeyword(row->index, parameter.value_or(0));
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
    const int result =
        property->action == PropertyAction::Special ? ParseSpecialProperty(index) : StoreProperty(index, value);
    if (result != RtfResult::OK)
        return result;
    if (property->group == PropertyGroup::Character)
        UpdateSpans();
    else if (property->group == PropertyGroup::Paragraph)
        m_bParagraphChanged = true;
    return RtfResult::OK;
}

int CRTFToHTMLConverter::StoreProperty(int index, int value)
{
    using Store = void (*)(CRTFToHTMLConverter & converter, int value);
    // By property index, as the keyword table gives it.
    static constexpr std::pair<int, Store> kStores[] = {
        {ipropBold, [](CRTFToHTMLConverter& c, int v) { c.m_character.bold = AsByte(v); }},
        {ipropItalic, [](CRTFToHTMLConverter& c, int v) { c.m_character.italic = AsByte(v); }},
        {ipropUnderline, [](CRTFToHTMLConverter& c, int v) { c.m_character.underline = AsByte(v); }},
        {ipropLeftInd, [](CRTFToHTMLConverter& c, int v) { c.m_paragraph.leftIndent = v; }},
        {ipropRightInd, [](CRTFToHTMLConverter& c, int v) { c.m_paragraph.rightIndent = v; }},
        {ipropFirstInd, [](CRTFToHTMLConverter& c, int v) { c.m_paragraph.firstIndent = v; }},
        {ipropCols, [](CRTFToHTMLConverter& c, int v) { c.m_section.columns = v; }},
        {ipropPgnX, [](CRTFToHTMLConverter& c, int v) { c.m_section.pageNumberX = v; }},
        {ipropPgnY, [](CRTFToHTMLConverter& c, int v) { c.m_section.pageNumberY = v; }},
        {ipropXaPage, [](CRTFToHTMLConverter& c, int v) { c.m_document.pageWidth = v; }},
        {ipropYaPage, [](CRTFToHTMLConverter& c, int v) { c.m_document.pageHeight = v; }},
        {ipropXaLeft, [](CRTFToHTMLConverter& c, int v) { c.m_document.leftMargin = v; }},
        {ipropXaRight, [](CRTFToHTMLConverter& c, int v) { c.m_document.rightMargin = v; }},
        {ipropYaTop, [](CRTFToHTMLConverter& c, int v) { c.m_document.topMargin = v; }},
        {ipropYaBottom, [](CRTFToHTMLConverter& c, int v) { c.m_document.bottomMargin = v; }},
        {ipropPgnStart, [](CRTFToHTMLConverter& c, int v) { c.m_document.firstPageNumber = v; }},
        {ipropSbk, [](CRTFToHTMLConverter& c, int v) { c.m_section.breakKind = AsByte(v); }},
        {ipropPgnFormat, [](CRTFToHTMLConverter& c, int v) { c.m_section.pageNumberFormat = AsByte(v); }},
        {ipropFacingp, [](CRTFToHTMLConverter& c, int v) { c.m_document.facingPages = AsByte(v); }},
        {ipropLandscape, [](CRTFToHTMLConverter& c, int v) { c.m_document.landscape = AsByte(v); }},
        {ipropJust, [](CRTFToHTMLConverter& c, int v) { c.m_paragraph.justification = AsByte(v); }},
        {ipropColor, [](CRTFToHTMLConverter& c, int v) { c.m_character.colour = v; }},
        {ipropFont, [](CRTFToHTMLConverter& c, int v) { c.m_character.font = v; }},
        {ipropFontSize, [](CRTFToHTMLConverter& c, int v) { c.m_character.size = v; }},
    };
    const auto* store = std::ranges::find(kStores, index, &std::pair<int, Store>::first);
    if (store == std::end(kStores))
        return RtfResult::BadTable;
    store->second(*this, value);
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
        // Plain text is in the default font, whose code page its bytes are in.
        m_character = kDefaultCharacter;
        m_character.font = m_codePages.GetDefaultFont();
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
    if (m_destination == Destination::Skip)
        return RtfResult::OK;
    switch (index)
    {
    case SpecialKeyword::SkipUnknown:
        m_bSkipUnknown = true;
        return RtfResult::OK;
    case SpecialKeyword::Break:
        ++m_nPendingBreaks;
        return RtfResult::OK;
    case SpecialKeyword::ColorTable:
    case SpecialKeyword::FontTable:
        m_destination = index == SpecialKeyword::ColorTable ? Destination::ColorTable : Destination::FontTable;
        m_nTableDepth = m_nDepth;
        m_nRed = m_nGreen = m_nBlue = -1;
        m_nTableEntry = 0;
        m_sFontName.clear();
        return RtfResult::OK;
    case SpecialKeyword::Unicode:
        // The value is a UTF-16 code unit, written as a signed 16-bit number above 32767.
        ParseChar(static_cast<char16_t>(parameter < 0 ? parameter + 0x10000 : parameter));
        return RtfResult::OK;
    default:
        return RtfResult::BadTable;
    }
}

int CRTFToHTMLConverter::PushState()
{
    if (m_destination == Destination::FontTable && m_nDepth == m_nTableDepth)
        m_sFontName.clear(); // an entry of its own
    m_stateStack.push_back({m_character, m_paragraph, m_section, m_document, m_destination});
    ++m_nDepth;
    return RtfResult::OK;
}

int CRTFToHTMLConverter::PopState()
{
    if (m_stateStack.empty())
        return RtfResult::StackUnderflow;
    if (m_destination == Destination::FontTable && m_nDepth == m_nTableDepth + 1 && !m_sFontName.empty())
        StoreFont();
    const CRTFState saved = m_stateStack.back();
    m_stateStack.pop_back();
    --m_nDepth;
    m_character = saved.character;
    m_paragraph = saved.paragraph;
    m_section = saved.section;
    m_document = saved.document;
    m_destination = saved.destination;
    if (!m_stateStack.empty())
        UpdateSpans();
    return RtfResult::OK;
}

int CRTFToHTMLConverter::GetCurrentCodePage() const
{
    return m_codePages.GetCodePage(m_openFonts.empty() ? -1 : m_openFonts.back());
}

void CRTFToHTMLConverter::ParseChar(char16_t character)
{
    if (m_destination != Destination::Skip)
        PrintChar(CStringView(&character, 1));
}

void CRTFToHTMLConverter::AddByte(unsigned char byte)
{
    if (m_destination == Destination::Skip)
        return;
    // Bytes beyond ASCII wait for the ones that complete their character in the code page of the current font.
    if (byte < 0x80 && m_bytes.IsEmpty())
    {
        const auto character = static_cast<char16_t>(byte);
        PrintChar(CStringView(&character, 1));
    }
    else
        m_bytes.Add(byte);
}

void CRTFToHTMLConverter::FlushText()
{
    if (!m_bytes.IsEmpty())
        PrintChar(m_bytes.Take(GetCurrentCodePage()));
}

void CRTFToHTMLConverter::ReadColorTable(const CRtfToken& token)
{
    if (token.kind == RtfTokenKind::Word && token.number)
    {
        if (EqualsNoCase(token.name, "red"))
            m_nRed = *token.number;
        else if (EqualsNoCase(token.name, "green"))
            m_nGreen = *token.number;
        else if (EqualsNoCase(token.name, "blue"))
            m_nBlue = *token.number;
    }
    else if (token.kind == RtfTokenKind::Text && token.spelling == ";")
    {
        // The usual empty first entry keeps colour 0 as it was seeded.
        if (m_nRed != -1 && m_nGreen != -1 && m_nBlue != -1)
            StoreAt(m_colorTable, m_nTableEntry, RGB(m_nRed, m_nGreen, m_nBlue));
        ++m_nTableEntry;
        m_nRed = m_nGreen = m_nBlue = 0;
    }
}

void CRTFToHTMLConverter::ReadFontTable(const CRtfToken& token)
{
    // Groups inside an entry, such as its alternative name, say nothing of its name.
    if (m_nDepth > m_nTableDepth + 1)
        return;
    if (token.kind == RtfTokenKind::Word && token.name == "f" && token.number)
        m_nTableEntry = *token.number;
    else if (token.kind == RtfTokenKind::Word)
        m_codePages.ApplyFontWord(m_nTableEntry, token.name, token.number);
    else if (token.kind == RtfTokenKind::Text && token.spelling == ";")
        StoreFont();
    else if (token.kind == RtfTokenKind::Hex)
        AddFontNameByte(static_cast<char>(token.byte));
    else if (token.kind == RtfTokenKind::Text)
        for (const char byte : token.spelling)
        {
            if (!IsBlank(byte) || !m_sFontName.empty())
                AddFontNameByte(byte);
        }
}

void CRTFToHTMLConverter::AddFontNameByte(char byte)
{
    // A name longer than any face's keeps its length: its last byte is the latest.
    if (m_sFontName.size() < kLongestFontName)
        m_sFontName += byte;
    else
        m_sFontName.back() = byte;
}

void CRTFToHTMLConverter::StoreFont()
{
    StoreAt(m_fontNames, m_nTableEntry, DecodeRtfBytes(m_sFontName, m_codePages.GetCodePage(m_nTableEntry)));
    m_sFontName.clear();
}
