#pragma once

#include "platform/types.h"

#include <memory>

struct pcre2_real_code_16;

/// One compiled regular expression over UTF-16 text. Compiling costs far more than matching: keep the object.
class CRegExp
{
public:
    enum Option
    {
        Caseless = 0x1,
        Multiline = 0x2,
        DotAll = 0x4,
        Extended = 0x8,
        Anchored = 0x10,
        DollarEndOnly = 0x20,
        NotBeginningOfLine = 0x80,
        NotEndOfLine = 0x100,
        Ungreedy = 0x200,
        NotEmpty = 0x400
    };

    CRegExp(CStringView pattern, int options) { Compile(pattern, options); }

    /// After a failure GetErrorText says why, and nothing matches.
    bool Compile(CStringView pattern, int options);

    /// The list gets the whole match and then every group, an unset one as an empty text.
    /// A text that drives the matcher beyond its limits does not match.
    bool Match(CStringView text, CStringList* groups = nullptr) const;

    const CString& GetErrorText() const { return m_sError; }

private:
    std::shared_ptr<pcre2_real_code_16> m_pCode;
    int m_nOptions = 0;
    CString m_sError;
};
