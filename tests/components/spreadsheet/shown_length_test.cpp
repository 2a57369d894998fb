/*
 * Compares the computed length of a number under its format code, and of a text, with the count of
 * characters or columns that the shown form takes.
 */
#include "components/spreadsheet/shown_length.h"

#include <gtest/gtest.h>

TEST(ShownNumber, CountsWhatTheFormatShows)
{
    const struct
    {
        double number;
        CStringView code;
        std::size_t length;
    } cases[] = {
        {250, u"#,##0.00", 6},           // 250.00
        {-1234567.891, u"#,##0.00", 13}, // -1,234,567.89
        {0.125, u"0.0%", 5},             // 12.5%
        {42, u"0\" pcs\";(0)", 6},       // 42 pcs: the first section only
        {7, u"[Red]\\$0", 2},            // $7: a colour shows nothing
        {46083, u"dd.mm.yyyy", 10},      // a date as long as its pattern
        {0.5, u"hh:mm:ss", 8},
        {1234.5, u"", 6}, // "%g"
        {1e300, u"0", 301},
    };
    // A failure prints only the number, so each case needs a different one.
    for (const auto& [number, code, length] : cases)
        EXPECT_EQ(GetShownNumberLength(number, code), length) << number;
}

TEST(ShownText, CountsWideCharactersTwice)
{
    // U+20000 is two UTF-16 units but one wide character: 2 for it and 1 for the x give 3.
    EXPECT_EQ(GetShownTextLength(u"Edelstahl"), 9U);
    EXPECT_EQ(GetShownTextLength(u"\u7cbe\u5bc6\u8f74\u627f"), 8U) << "four ideographs";
    EXPECT_EQ(GetShownTextLength(u"\U00020000x"), 3U) << "an ideograph beyond the first plane";
}
