// Report texts as HTML text: the named character entities and the escaping for text and for attribute values.
// The HTML and the XHTML exporters share these; each brings its own entity table.
#pragma once

#include "platform/types.h"

#include <span>

struct CHtmlEntity
{
    char16_t codeUnit;
    CStringView text; ///< "&name;"
};

/// Sorted by code unit.
using CHtmlEntityTable = std::span<const CHtmlEntity>;

/// The character entities of HTML 4.01, less those that old browsers got wrong or that only markup needs
/// (quot, amp, lt, gt, OElig, oelig, Scaron, scaron, Yuml, fnof, circ, tilde, Prime): 239 entries.
CHtmlEntityTable GetHtml401EntityTable();

/// The entity of a code unit, or nothing.
const CHtmlEntity* FindEntity(CHtmlEntityTable table, char16_t unit);

/// The job's code characters for a line break and a tab, which report texts carry in place of their own.
struct CTextCodes
{
    char32_t lineBreak = 182;
    char32_t tab = 9;
};

/// Appends the entity of "&", "<" or ">" and answers true; any other unit is left to the caller.
bool AppendMarkupEntity(CString& out, char16_t unit);

/// Element text: the line-break code becomes "<br>", the tab code "&nbsp;", other control characters are dropped,
/// "&", "<" and ">" and every character of the table become entities. The double quote stays.
/// How a dialect of HTML writes a line break, and whether a leading blank must survive the reader's trimming.
struct CHtmlTextForm
{
    CStringView lineBreak = u"<br>";
    bool keepsLeadingBlank = false;
};

CString EscapeHtml(CStringView text, CHtmlEntityTable entities, const CTextCodes& codes,
                   const CHtmlTextForm& form = {});

/// The value of a double-quoted attribute, and text that must keep its line ends (a text area): "&", "<", ">" and
/// the double quote become entities; carriage returns and line feeds stay only where `keepLineEnds` says so, and
/// every other control character is dropped. Nothing in the value can end it or start markup.
CString EscapeAttribute(CStringView text, bool keepLineEnds = false);

/// Report text, such as a tooltip or an object's name, as the value of a double-quoted attribute: escaped as above,
/// and the job's line-break and tab codes become references to a line feed and a tab, which a reader keeps in the
/// value (a tooltip shows its lines).
CString EscapeAttribute(CStringView text, const CTextCodes& codes);

/// A file beside the page as the relative address of a link or a source, ready for a double-quoted attribute: a
/// character that an address would read as a query, a fragment, an escape, a scheme or a folder ("Sales #3.css"),
/// a blank, and every character beyond ASCII are percent-encoded as UTF-8.
CString ToFileAddress(CStringView fileName);

/// Report text as a page's title, which a reader shows on one line: the job's line-break and tab codes become blanks,
/// other control characters are dropped, and "&", "<", ">" and the double quote become entities.
CString EscapeTitle(CStringView text, const CTextCodes& codes);

/// A name that goes into a CSS declaration in a style attribute, such as a font family: whatever could end the
/// declaration, the value or the attribute is left out.
CString ToCssName(CStringView name);
