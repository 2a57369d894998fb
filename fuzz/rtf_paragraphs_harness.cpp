/*
 * Reads the input as RTF into paragraphs and checks that there is at least one, and that each run
 * has content and a positive size.
 */
#include "components/export_assembly/rtf_reader.h"
#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"
#include "platform/encoding.h"

void ReadRtfText(CByteView input)
{
    const std::string_view rtf = AsChars(input);
    const CRunFormat format;
    const std::vector<CParagraph> paragraphs = ReadRtfParagraphs(rtf, format);
    Require(!paragraphs.empty(), "a text gives at least one paragraph");
    for (const CParagraph& paragraph : paragraphs)
        for (const CRun& run : paragraph.runs)
        {
            Require(!run.text.empty() || run.picture, "every run has a text or a picture");
            Require(run.format.size > 0, "every run has a size");
            // A run without a picture passes at once; the picture is dereferenced only when there
            // is one.
            Require(!run.picture || (run.picture->width > 0 && run.picture->height > 0 && !run.picture->bytes.empty()),
                    "every picture has bytes and a size");
        }
}
