#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"
#include "office_exports/rtf/rtf_merger.h"

namespace
{
/// Whether no group closes that did not open, and all that open close.
bool AreBracesBalanced(CStringView rtf)
{
    std::size_t depth = 0;
    for (const CRTFToken& token : Tokenize(rtf))
    {
        if (token.kind == RtfTokenKind::Close && depth-- == 0)
            return false;
        depth += token.kind == RtfTokenKind::Open;
    }
    return depth == 0;
}
} // namespace

void MergeRtf(CByteView input)
{
    CRTFNumbering numbering;
    // A document in a code page of two-byte characters converts the bytes of every text in another.
    CRTFMerger merger(numbering, u"\\pard\\plain\\pvpara\\phpg", 932);
    const CString merged = merger.Merge(WidenBytes(input));
    Require(AreBracesBalanced(merged), "the braces of a merged text balance");
    Require(AreBracesBalanced(numbering.fonts.Write()), "the braces of the font table balance");
    Require(AreBracesBalanced(numbering.colors.Write()), "the braces of the colour table balance");
}
