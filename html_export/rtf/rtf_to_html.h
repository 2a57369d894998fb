// Turns the RTF source of a report's RTF text into an HTML fragment: a one-row table per paragraph, whose middle
// cell holds the text with its alignment and line height and whose outer cells make the indents, and nested spans
// with inline styles for the character formatting.
//
// The reading side (rtf_reader.cpp) keeps the properties in force while it walks groups and control words; the
// writing side (rtf_to_html.cpp) turns their changes and the characters into markup.
#pragma once

#include "components/rtf/rtf_code_pages.h"
#include "components/rtf/rtf_lexer.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/rtf/rtf_keywords.h"

#include <array>
#include <optional>
#include <unordered_map>

/// What the converter needs of the object whose text it converts. The objects of the HTML and of the XHTML
/// family fill it in; without an owner the converter lays paragraphs out on 200 pixels at 96 dots per inch.
struct CRTFOwner
{
    enum class Family
    {
        XHTML,
        HTML
    };

    Family family = Family::HTML;
    std::int64_t widthPixels = 0; ///< of the object
    int resolution = 96;          ///< of the export
    bool percentaged = false;     ///< "Layouter.Percentaged"
    CString defaultFontFace;      ///< of the job
    COLORREF defaultColor = 0;    ///< of the job's font
    CTextCodes codes;             ///< of the job
};

/// The last error's text when a report's RTF text cannot be read; it takes the result code.
inline constexpr CStringView kRTFParsingError = u"RTF-Parsing error %d occurred.";

/// The result codes of a conversion.
namespace RtfResult
{
constexpr int OK = 0;
constexpr int StackUnderflow = 1; ///< a group closed that was never opened
constexpr int UnmatchedBrace = 3; ///< the text ended inside a group
constexpr int InvalidHex = 4;
constexpr int BadTable = 5; ///< a keyword or property of an unknown kind
constexpr int Assertion = 6;
constexpr int EndOfFile = 7; ///< the text ended inside a control word
} // namespace RtfResult

struct char_prop
{
    std::uint8_t bold = 0, underline = 0, italic = 0;
    std::int32_t colour = 0, font = 0;
    std::int32_t size = 24; ///< half points

    bool operator==(const char_prop&) const = default;
};

struct para_prop
{
    std::int32_t leftIndent = 0, rightIndent = 0, firstIndent = 0; ///< twips
    std::uint8_t justification = 0;                                ///< 0 left, 1 right, 2 centred, 3 justified
};

/// Read and kept; they do not change the output.
struct sect_prop
{
    std::int32_t columns = 0;
    std::uint8_t breakKind = 0;
    std::int32_t pageNumberX = 0, pageNumberY = 0;
    std::uint8_t pageNumberFormat = 0;
};

struct doc_prop
{
    std::int32_t pageWidth = 0, pageHeight = 0, leftMargin = 0, topMargin = 0, rightMargin = 0, bottomMargin = 0;
    std::int32_t firstPageNumber = 0;
    std::uint8_t facingPages = 0, landscape = 0;
};

class CRTFToHTMLConverter
{
public:
    /// `width` is the object's width in millimetres; not above 0 means none.
    explicit CRTFToHTMLConverter(std::optional<CRTFOwner> owner = std::nullopt, double width = 0);

    void SetWidth(double width) { m_dWidth = width; }

    /// Appends the HTML of the text to `html` and answers an RtfResult; after a failure `html` holds a part, which
    /// the caller discards. A converter that converts several texts carries its open spans, its pending line
    /// breaks and its tables from one to the next, unless a text failed: then the next one starts clean.
    int Convert(CStringView rtf, CString& html);

private:
    enum class Destination
    {
        Normal,
        Skip,
        ColorTable,
        FontTable
    };

    struct CRTFState
    {
        char_prop character;
        para_prop paragraph;
        sect_prop section;
        doc_prop document;
        Destination destination;
    };

    // Reading (rtf_reader.cpp).
    int ParseRtf();
    int ParseToken(const CRtfToken& token);
    int TranslateKeyword(std::string_view name, std::optional<int> parameter);
    int ApplyPropChange(int index, int value);
    int StoreProperty(int index, int value);
    int ParseSpecialProperty(int index);
    int ParseSpecialKeyword(int index, int parameter);
    int PushState();
    int PopState();
    void ParseChar(char16_t character);
    void AddByte(unsigned char byte);
    void FlushText();
    void ReadColorTable(const CRtfToken& token);
    void ReadFontTable(const CRtfToken& token);
    void StoreFont();
    void AddFontNameByte(char byte);
    void SeedTables();
    int GetCurrentCodePage() const;

    // Writing (rtf_to_html.cpp).
    void UpdateSpans();
    void CloseChangedSpans(const char_prop& previous);
    void OpenNewSpans(const char_prop& previous);
    void OpenSpan(int kind, int value);
    std::vector<int>* GetValueStack(int kind);
    void PrintChar(CStringView text);
    void AppendText(CStringView text);
    void ChangeParagraph();
    void BeginParagraph();
    void EndParagraph(const para_prop& paragraph);
    void WriteSpan(int kind, int value, bool widthForm);
    void CloseSpan();
    const std::array<char16_t, 256>& GetCodePageTable(int codePage) const;
    std::string EncodeSource(CStringView rtf) const;
    COLORREF GetColor(int index) const;
    CString GetFontName(int index) const;

    struct CGeometry
    {
        std::int64_t width, left, right; ///< pixels
        double leftPercent, rightPercent;
        bool percentaged;
    };
    CGeometry GetGeometry(const para_prop& paragraph) const;

    void Reset();

    std::optional<CRTFOwner> m_owner;
    double m_dWidth;
    int m_nCodePage;

    // The source's tables.
    std::vector<COLORREF> m_colorTable;
    std::vector<CString> m_fontNames;
    CRtfCodePages m_codePages;

    // Reading.
    std::vector<CRTFState> m_stateStack;
    int m_nDepth = 0;
    bool m_bSkipUnknown = false;
    bool m_bAtGroupStart = false;
    Destination m_destination = Destination::Normal;
    char_prop m_character;
    para_prop m_paragraph;
    sect_prop m_section;
    doc_prop m_document;
    CRtfBytes m_bytes; ///< of text, until they make whole characters
    std::string m_input;

    // The table being read: the depth of its group, a colour's parts (-1 while not given), a font's entry.
    int m_nTableDepth = 0;
    int m_nRed = -1, m_nGreen = -1, m_nBlue = -1;
    int m_nTableEntry = 0;
    std::string m_sFontName;

    // Writing.
    std::optional<char_prop> m_applied;
    std::vector<para_prop> m_paragraphStack;
    std::vector<int> m_openSpans; ///< kinds, innermost last
    std::vector<int> m_openColors, m_openFonts, m_openSizes;
    int m_nPendingBreaks = 0;
    bool m_bParagraphChanged = true;
    int m_nOpenSpanCount = 0;
    bool m_bParagraphOpen = false;
    bool m_bFailed = false;
    CString* m_pOut = nullptr;

    /// Single-byte code pages as tables, made on first use.
    mutable std::unordered_map<int, std::array<char16_t, 256>> m_codePageTables;
};
