// A workbook in memory, with the operations that writing and reading a report's spreadsheet needs, and its files.
//
// The book owns everything: sheets, shared strings, fonts, cell formats, number formats and pictures. Formats and
// fonts are handed out as indexes and may be changed until the book is saved; equal ones are stored once in the file.
// Writing beyond what the book's file format can hold throws CException with a text that names the limit; an address
// below 0 is refused quietly, as are names that a sheet cannot have.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

enum class BookKind
{
    XLS, ///< BIFF8 in a compound file
    XLSX
};

/// How the two file formats bound a book.
struct CBookLimits
{
    int rows, columns;
    std::size_t cellFormats, fonts;
};

CBookLimits GetBookLimits(BookKind kind);

/// The length of one character of a column width, in millimetres: a report's grid sizes its columns in these
/// characters, and a picture placed in pixels ends in the column that the same count reaches.
constexpr double kMillimetresPerCharacter = 1 / 0.455;

/// The longest text that a cell can hold.
constexpr std::size_t kMaxCellText = 32767;

/// The longest name that a sheet can have, in UTF-16 units.
constexpr std::size_t kMaxSheetName = 31;

/// The number format id of text, and of the general format.
constexpr int kTextNumberFormat = 49;
constexpr int kGeneralNumberFormat = 0;

/// The first id of a book's own number formats.
constexpr int kFirstCustomNumberFormat = 164;

/// The font sizes that a file can hold, in points.
constexpr double kSmallestFontSize = 1, kLargestFontSize = 409;

struct CSheetFont
{
    CString face = u"Arial";
    double size = 10; ///< points
    bool bold = false, italic = false, strikeOut = false, underline = false;
    COLORREF color = kBlack;

    bool operator==(const CSheetFont&) const = default;
};

enum class HorizontalAlignment : std::uint8_t
{
    General,
    Left,
    Centre,
    Right,
    Justify
};

enum class VerticalAlignment : std::uint8_t
{
    Top,
    Centre,
    Bottom
};

enum class BorderStyle : std::uint8_t
{
    None,
    Thin,
    Medium,
    Dashed,
    Dotted,
    Thick,
    Double,
    DashDot = 9,
    DashDotDot = 11
};

enum class FillPattern : std::uint8_t
{
    None,
    Solid
};

/// Left, right, top, bottom.
enum BorderSide
{
    kBorderLeft,
    kBorderRight,
    kBorderTop,
    kBorderBottom
};

struct CBorder
{
    BorderStyle style = BorderStyle::None;
    COLORREF color = kBlack;

    bool operator==(const CBorder&) const = default;
};

struct CCellFormat
{
    int font = 0;
    int numberFormat = kGeneralNumberFormat;
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    int rotation = 0; ///< 0 to 90 counter-clockwise, 91 to 180 clockwise by 90 less
    bool wrap = false;
    FillPattern pattern = FillPattern::None;
    COLORREF patternForeground = kWhite, patternBackground = kWhite;
    CBorder borders[4];

    bool operator==(const CCellFormat&) const = default;
};

/// A cell's type, numbered as the workbook-reading functions report it.
enum class CellType : std::uint8_t
{
    Empty,
    Number,
    String,
    Boolean,
    Blank,
    Error
};

struct CMergedRange
{
    int firstRow, lastRow, firstColumn, lastColumn;
};

/// A picture placed on a sheet, at the top-left corner of a cell.
struct CPicturePlacement
{
    int picture;
    int row, column;
    int offsetX, offsetY; ///< pixels
    int width, height;    ///< pixels at 96 dpi
};

struct CPrintSetup
{
    bool landscape = false;
    int zoom = 100, printZoom = 100;
    int paperSize = 9; ///< A4
    double marginLeft = 0.75, marginRight = 0.75, marginTop = 1, marginBottom = 1;
    double headerMargin = 0.3, footerMargin = 0.3;
    CString header, footer;
};

/// The last row and column end half-open ranges; all 0 when there is no cell.
struct CCellBounds
{
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
};

/// What loading a book from a file had to tell. Each text completes "the file: ...".
struct CLoadReport
{
    CString refusal;                ///< why the book was not loaded; empty when it was
    std::vector<CString> omissions; ///< the parts of a loaded book that could not be read, and why
};

class CBook;

class CSheet
{
public:
    CSheet(CBook& book, CString name) : m_book(book), m_sName(std::move(name)) {}

    const CString& GetName() const { return m_sName; }

    // Writing. A row or column below 0 is refused with false.
    bool WriteNumber(int row, int column, double value, int format = -1);
    bool WriteString(int row, int column, CStringView text, int format = -1);
    bool WriteBoolean(int row, int column, bool value, int format = -1);
    bool WriteBlank(int row, int column, int format);
    bool WriteError(int row, int column, int code, int format = -1);
    /// The cell keeps its value and its type.
    bool SetFormula(int row, int column, CStringView text);

    /// The cell's format, -1 for none.
    int GetCellFormat(int row, int column) const;
    bool SetCellFormat(int row, int column, int format);

    /// Width in characters, height in points. A width of -1 fits the column to its contents when the book is saved.
    bool SetColumnWidth(int firstColumn, int lastColumn, double width);
    bool SetRowHeight(int row, double height);
    /// Refuses a range of one cell, and one that overlaps a range merged before.
    bool SetMerge(const CMergedRange& range);
    /// The merged range that holds the cell; none when there is none.
    const CMergedRange* FindMerge(int row, int column) const;
    /// Cuts the merged range that holds the cell, below its first one, to the rows above the cell or, in the
    /// range's first row, to the columns left of it, so that the cell is a cell of its own again. A range that
    /// is left with one cell is merged no more.
    void CutMergeBefore(int row, int column);
    bool SetHorizontalPageBreak(int row);
    void PlacePicture(const CPicturePlacement& placement) { m_listPictures.push_back(placement); }

    CPrintSetup& GetPrintSetup() { return m_printSetup; }
    const CPrintSetup& GetPrintSetup() const { return m_printSetup; }

    // Reading.
    struct CCell
    {
        std::uint32_t column;
        CellType type;
        bool isFormula = false;
        std::int32_t format = -1;
        std::uint32_t formula = 0; ///< 1 + its index among the book's formula texts
        union
        {
            double number;
            std::uint32_t string; ///< index among the book's shared strings
            bool boolean;
            std::int32_t error;
        };
    };

    /// None for a cell that holds nothing.
    const CCell* FindCell(int row, int column) const;
    CellType GetCellType(int row, int column) const;
    CString ReadString(int row, int column) const;
    double ReadNumber(int row, int column) const;
    bool ReadBoolean(int row, int column) const;
    std::optional<CString> ReadFormula(int row, int column) const;

    /// The bounds of the cells that hold a value or a formula: what a reader of the sheet shows. Cells that carry
    /// only a format do not widen them, however far they reach.
    CCellBounds GetValueBounds() const;
    /// The bounds of every cell, those that carry only a format too: the sheet's dimension in a file.
    CCellBounds GetCellBounds() const;
    int GetFirstRow() const { return GetValueBounds().firstRow; }
    int GetLastRow() const { return GetValueBounds().lastRow; }
    int GetFirstColumn() const { return GetValueBounds().firstColumn; }
    int GetLastColumn() const { return GetValueBounds().lastColumn; }

    // For the codecs.
    const std::vector<std::vector<CCell>>& GetRows() const { return m_rows; }
    const std::vector<double>& GetRowHeights() const { return m_rowHeights; } ///< 0 for the default
    const std::vector<double>& GetColumnWidths() const { return m_columnWidths; }
    const std::vector<CMergedRange>& GetMerges() const { return m_listMerges; }
    const std::vector<int>& GetPageBreaks() const { return m_listPageBreaks; }
    const std::vector<CPicturePlacement>& GetPictures() const { return m_listPictures; }

    /// Fits the columns whose width is -1 to their texts.
    void FitColumns();

    /// For readers: the cell at that place, made when missing. Throws when the place is beyond the book's limits.
    CCell& Cell(int row, int column);

private:
    template <class Counts>
    CCellBounds GetBounds(Counts&& counts) const;
    bool IsWritable(int row, int column) const;
    /// The custom number format of a cell format; empty for a built-in one.
    CString GetNumberFormatCode(int format) const;
    /// The cell, given the type and, unless -1, the format; none for a place that is refused.
    CCell* PrepareCell(int row, int column, CellType type, int format);

    CBook& m_book;
    CString m_sName;
    std::vector<std::vector<CCell>> m_rows;
    std::vector<double> m_rowHeights, m_columnWidths;
    std::vector<CMergedRange> m_listMerges;
    std::unordered_map<std::uint64_t, std::size_t> m_mapMergedCells; ///< (row, column) of a merged cell: its range
    std::vector<int> m_listPageBreaks;
    std::vector<CPicturePlacement> m_listPictures;
    CPrintSetup m_printSetup;
};

struct CBookPicture
{
    CByteArray bytes;
    bool isJPEG = false;
    int width = 0, height = 0; ///< pixels
};

class CBook
{
public:
    explicit CBook(BookKind kind);
    CBook(const CBook&) = delete;
    CBook& operator=(const CBook&) = delete;

    BookKind GetKind() const { return m_kind; }
    const CBookLimits& GetLimits() const { return m_limits; }

    /// None when the name is empty, too long, holds one of []:*?/\ or is taken (in any letter case). A sheet read
    /// from a file keeps the name that the file gives it.
    CSheet* AddSheet(CStringView name, bool checked = true);
    CSheet* GetSheet(std::size_t index);
    const CSheet* GetSheet(std::size_t index) const;
    std::size_t GetSheetCount() const { return m_listSheets.size(); }

    /// Index 0 is the book's default font.
    int AddFont(int templateFont = -1);
    CSheetFont& GetFont(int index) { return m_listFonts.at(static_cast<std::size_t>(index)); }
    const std::vector<CSheetFont>& GetFonts() const { return m_listFonts; }
    void SetDefaultFont(CStringView face, double size);

    /// A new cell format, a copy of the template when there is one. Format -1 is the default.
    int AddFormat(int templateFormat = -1);
    CCellFormat& GetFormat(int index) { return m_listFormats.at(static_cast<std::size_t>(index)); }
    const CCellFormat& GetFormat(int index) const;
    const std::vector<CCellFormat>& GetFormats() const { return m_listFormats; }

    /// The id of a number format of the book's own; 0 when the text is empty or too long for one.
    int AddCustomNumberFormat(CStringView text);
    /// A format that the file gave an id of its own.
    void SetCustomNumberFormat(int id, CStringView text);
    std::optional<CString> GetCustomNumberFormat(int id) const;
    const std::vector<std::pair<int, CString>>& GetCustomNumberFormats() const { return m_listNumberFormats; }

    /// The picture's id, or -1 when it is neither a PNG nor a JPEG picture nor a bitmap, which becomes a PNG one.
    int AddPicture(CByteArray bytes);
    const std::vector<CBookPicture>& GetPictures() const { return m_listPictures; }

    /// Saves in the book's kind. Throws CException, naming the limit or the file; the file appears only complete,
    /// and a failure leaves what stood at the path as it was, a file that its owner made read-only included.
    void Save(CStringView path);

    /// Replaces everything by the book in the file. False for a file that is not a book of this kind, is damaged
    /// or asks for more than a book of strangers may: everything is then empty, and the report says why. A book
    /// of which a part could not be read is loaded with the rest, and the report names what was left out.
    bool Load(CStringView path);
    const CLoadReport& GetLoadReport() const { return m_loadReport; }

    // Shared strings and formula texts, for the sheets and the codecs.
    std::uint32_t AddString(CStringView text);
    const CString& GetString(std::uint32_t index) const { return m_strings[index]; }
    std::size_t GetStringCount() const { return m_strings.size(); }
    std::uint32_t AddFormulaText(CStringView text);
    const CString& GetFormulaText(std::uint32_t index) const { return m_formulas[index]; }

    /// How many cells the book holds; readers stop at the limit of a book from strangers.
    std::size_t& CellCount() { return m_nCells; }

private:
    void Clear();

    BookKind m_kind;
    CBookLimits m_limits;
    std::vector<std::unique_ptr<CSheet>> m_listSheets;
    std::vector<CSheetFont> m_listFonts;
    std::vector<CCellFormat> m_listFormats;
    std::vector<std::pair<int, CString>> m_listNumberFormats;
    std::unordered_map<CString, int> m_mapNumberFormats;
    std::vector<CBookPicture> m_listPictures;
    std::deque<CString> m_strings;
    std::unordered_map<CStringView, std::uint32_t> m_mapStrings;
    std::deque<CString> m_formulas;
    std::size_t m_nCells = 0;
    CLoadReport m_loadReport;
};

/// The text of a sheet name that a book accepts: illegal characters become "_", the length is cut to 31.
CString MakeLegalSheetName(CStringView name);
