// The player's back end for text printers: a grid of characters, ten to the inch and six lines to the inch.
#pragma once

#include "components/metafile/metafile_backend.h"

struct CGridCell
{
    /// The second column of a wide character holds none of its own.
    static constexpr char32_t kWideRightHalf = 0;

    char32_t character = u' ';
    /// The marks over or under the character, which take no column of their own.
    CString marks;
    bool bold = false, italic = false, underline = false;

    bool IsBlank() const { return character == u' ' && marks.empty(); }
    bool SameStyle(const CGridCell& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline;
    }
};

using CGridLine = std::vector<CGridCell>;

class CCharacterGrid final : public IMetafileBackend
{
public:
    static constexpr double kColumnWidth = 25.4 / 10, kLineHeight = 25.4 / 6;

    void BeginPage(double width, double height) override;
    void SetClip(std::span<const CMetaPath>) override {}
    void Fill(const CMetaPath&, const CFillStyle&) override {}
    void Stroke(const CMetaPath&, const CStrokeStyle&) override {}
    /// A character takes one column, whatever its font; an East Asian wide character takes two, and a mark that
    /// stands over or under the letter before it none.
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override;
    /// A text keeps the point by which it was placed, its start, middle or end, so that aligned texts stay
    /// aligned. It never covers another: where it would, it moves right, past the other and a blank.
    ///
    /// Texts of one row share a line, whatever their fonts: those whose middles lie within one another's height.
    /// Texts of different rows never do: a row of the report that would land on a line that another row holds moves
    /// down to the next free line, so that every row stays a line of its own, even where the report's rows are
    /// closer than the grid's. A text that runs past the longest line is cut there.
    void DrawText(const CTextRun& run) override;
    /// Glyphs given by index print as the characters that the fonts which would draw them map them to.
    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) override;
    void DrawImage(const CMetaImage&, const CAffine&) override {}
    void EndPage() override {}

    /// The page's lines, without the blanks at their ends; the blank lines at the end of the page are kept, so that
    /// each page has its height. A page whose rows had to move down is longer.
    const std::vector<CGridLine>& GetLines();

private:
    /// A text as it was drawn, before its line is known.
    struct CPendingText
    {
        CGridLine cells;
        double baseline = 0, fontSize = 0;
        std::size_t column = 0;

        /// The height of the font's em, from its top to its bottom, on the page.
        double Top() const { return baseline - 0.8 * fontSize; }
        double Bottom() const { return baseline + 0.2 * fontSize; }
        bool HoldsMiddleOf(const CPendingText& other) const
        {
            const double middle = (other.Top() + other.Bottom()) / 2;
            return middle >= Top() && middle <= Bottom();
        }
    };

    void PlaceTexts();
    void Place(const CPendingText& text, std::size_t lineIndex);

    std::vector<CGridLine> m_lines;
    std::vector<CPendingText> m_pending;
};

/// Control characters are the printer's commands: a text never carries one there.
char32_t MakePrintable(char32_t point);
