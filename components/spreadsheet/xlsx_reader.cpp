// SpreadsheetML as other programs write it. The package comes from strangers: every part is read with a bound on
// its size, the whole book with a bound on its cells, and any place beyond the sheet's limits gives the book up.
// A sheet or the styles that cannot be read are left out, and the load report says so; the rest is read.
#include "components/spreadsheet/book_codecs.h"
#include "components/spreadsheet/cell_names.h"
#include "components/spreadsheet/compound_files.h"
#include "components/spreadsheet/escaped_text.h"
#include "components/spreadsheet/formula_text.h"
#include "components/spreadsheet/xml_pull.h"
#include "platform/encoding.h"
#include "platform/paths.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <zip.h>

namespace
{
// Without endsTheBook the reason costs only the part being read, and OmitIfUnreadable turns it
// into a line of the load report. With it the exception passes through every such step and ends
// the load.
[[noreturn]] void GiveUp(std::string reason, bool endsTheBook = false)
{
    throw CUnreadableBook{std::move(reason), endsTheBook};
}

/// The two namespaces of SpreadsheetML as standardised: transitional and strict.
constexpr std::string_view kTransitionalNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kStrictNamespace = "http://purl.oclc.org/ooxml/spreadsheetml/main";

/// A part's name as packages compare them: without letter case, and with the backslashes that some writers put
/// into their ZIP entries read as the slashes that they mean.
std::string PartKey(std::string_view name)
{
    // "\XL\Workbook.xml" and "xl/workbook.xml" both become "xl/workbook.xml". Leading slashes go
    // too, so that a name given from the package's root finds the same entry.
    std::string key;
    for (const char character : name)
        key.push_back(character == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
    while (key.starts_with('/'))
        key.erase(0, 1);
    return key;
}

/// Why a file is no ZIP package that can be read.
std::string NoPackage(const std::string& native, int error)
{
    // These errors come first because the checks below would have to read the same file.
    if (error == ZIP_ER_OPEN || error == ZIP_ER_READ)
        return "the file cannot be opened";
    // An encrypted package is itself a compound file, so it has to be asked for before the more
    // general check, or the user would never hear of the password.
    if (IsEncryptedPackage(native))
        return kEncryptedWorkbook;
    if (IsCompoundFile(native))
        return "a compound file, not an XLSX workbook; an XLS workbook is read under a name that ends in .xls";
    return error == ZIP_ER_NOZIP ? "not an XLSX workbook: it is no ZIP package" : "the ZIP package is damaged";
}

// An open ZIP archive whose parts are found by PartKey. It owns the libzip handle, and so cannot
// be copied: two owners would discard the same handle twice.
class CPackage
{
public:
    explicit CPackage(CStringView path)
    {
        const std::string native = ToNativePath(path);
        int error = 0;
        m_pZip = zip_open(native.c_str(), ZIP_RDONLY, &error);
        if (!m_pZip)
            GiveUp(NoPackage(native, error), true);
        try
        {
            IndexParts();
        }
        catch (...)
        {
            // The destructor of an object that was never made does not run.
            zip_discard(m_pZip);
            throw;
        }
    }
    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;
    // The archive is only read, so discarding it closes it without writing anything back.
    ~CPackage() { zip_discard(m_pZip); }

    bool Has(const std::string& name) const { return m_mapParts.contains(PartKey(name)); }

    /// The part's bytes; none when it is missing. However large the part claims to be, no more than the bound is read.
    std::optional<std::string> Read(const std::string& name)
    {
        // A missing part is an answer for the caller to judge, while a part that is there but
        // cannot be unpacked is thrown as unreadable.
        const auto found = m_mapParts.find(PartKey(name));
        if (found == m_mapParts.end())
            return std::nullopt;
        zip_file_t* file = zip_fopen_index(m_pZip, found->second, 0);
        if (!file)
            GiveUp("the part " + name + " cannot be unpacked: " + zip_strerror(m_pZip));
        std::string bytes;
        char buffer[65536];
        for (;;)
        {
            const zip_int64_t read = zip_fread(file, buffer, sizeof buffer);
            if (read < 0)
            {
                // The message belongs to the open file, so it is copied into the reason before the
                // file is closed.
                const std::string reason =
                    AsciiFormat("the part %s is damaged: %s", name.c_str(), zip_file_strerror(file));
                zip_fclose(file);
                GiveUp(reason);
            }
            if (read == 0)
                break;
            // The bounds are checked after each block, against what was really unpacked and not
            // against the size in the ZIP directory. The bytes held can pass a bound by one buffer
            // of 64 KiB at most before the read stops.
            bytes.append(buffer, static_cast<std::size_t>(read));
            m_nTotal += static_cast<std::uint64_t>(read);
            if (bytes.size() > ReadLimits::MaxPartBytes || m_nTotal > ReadLimits::MaxBookBytes)
            {
                zip_fclose(file);
                GiveUp("the part " + name + " unpacks into more than a workbook from strangers may hold", true);
            }
        }
        zip_fclose(file);
        return bytes;
    }

private:
    /// A package holds each part once: of two entries with one name, no reader can tell which one is meant.
    void IndexParts()
    {
        const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
        for (zip_int64_t index = 0; index < count; ++index)
        {
            const char* name = zip_get_name(m_pZip, static_cast<zip_uint64_t>(index), 0);
            // Names that end in a slash are folders and hold no bytes.
            if (!name || std::string_view(name).ends_with('/'))
                continue;
            // The comparison is by key, so "xl/Styles.xml" and "xl\styles.xml" are the same part
            // twice and end the book.
            if (!m_mapParts.emplace(PartKey(name), static_cast<zip_uint64_t>(index)).second)
                GiveUp(std::string("the package holds the part ") + name +
                           " twice, and a package may hold each part only once",
                       true);
        }
    }

    zip_t* m_pZip = nullptr;
    // Keys come from PartKey, values are indexes into the archive's directory. A lookup with a
    // name that has not gone through PartKey can miss a part that is there.
    std::unordered_map<std::string, zip_uint64_t> m_mapParts;
    // Bytes unpacked by all calls of Read together, so that many parts of moderate size meet a
    // bound too. A part that is read twice counts twice.
    std::uint64_t m_nTotal = 0;
};

// Builds the whole tree, for the workbook, the relationships and the styles; sheets and shared
// strings are pulled through CXmlPull instead. The document copies the buffer, so the bytes need
// not outlive it. Text made of white space alone is kept.
pugi::xml_document Parse(const std::string& bytes, const std::string& part)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result)
        GiveUp(AsciiFormat("the part %s is no XML that can be read (%s at offset %td)", part.c_str(),
                           result.description(), result.offset));
    return document;
}

/// Element names without their prefix: files name the same namespace in different ways.
std::string_view LocalName(const pugi::xml_node& node)
{
    // "x:sheet" and "sheet" both give "sheet". The view points into the document and holds only as
    // long as the document does.
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child of that name, or a null node. A null node has no children and no attributes, so
// calls can be chained and a missing element simply yields nothing at the end of the chain.
pugi::xml_node Child(const pugi::xml_node& parent, std::string_view name)
{
    for (pugi::xml_node child : parent.children())
    {
        if (LocalName(child) == name)
            return child;
    }
    return {};
}

template <class Visit>
void ForEach(const pugi::xml_node& parent, std::string_view name, Visit&& visit)
{
    for (pugi::xml_node child : parent.children())
    {
        if (LocalName(child) == name)
            visit(child);
    }
}

// The value of the first attribute with that local name, whatever its prefix; an empty view when
// there is none. For a sheet, "id" finds "r:id" but not "sheetId", because the whole local name
// has to match.
std::string_view AttributeByLocalName(const pugi::xml_node& node, std::string_view name)
{
    for (pugi::xml_attribute attribute : node.attributes())
    {
        std::string_view attributeName = attribute.name();
        if (const std::size_t colon = attributeName.find(':'); colon != std::string_view::npos)
            attributeName.remove_prefix(colon + 1);
        if (attributeName == name)
            return attribute.value();
    }
    return {};
}

CString Unescape(std::string_view utf8)
{
    // UTF-8 is decoded first, because the escapes stand for single UTF-16 units: "_xD83D_" names
    // half of a pair, which has no UTF-8 form of its own.
    return UnescapeSpreadsheetText(FromUtf8(utf8));
}

/// A time of day ("10:10:10", "10:10") as the fraction of its day; none for a text that is none.
std::optional<double> DayFraction(const std::string& text)
{
    int hour = 0, minute = 0, length = 0;
    double second = 0;
    // The length is stored after the minutes and again after the seconds, so it marks the end of
    // whatever matched. "10:10Z" yields two fields and a length of 5, which leaves "Z" to be
    // checked below. The length itself does not count as a field.
    const int fields = std::sscanf(text.c_str(), "%2d:%2d%n:%lf%n", &hour, &minute, &length, &second, &length);
    if (fields < 2 || text.size() < 5 || text[2] != ':' || hour < 0 || hour > 24 || minute < 0 || minute > 59 ||
        second < 0 || second >= 61)
        return std::nullopt;
    // A zone or a fraction of a second may follow; anything else is no time.
    const std::string_view rest = std::string_view(text).substr(static_cast<std::size_t>(length));
    if (!rest.empty() && rest != "Z" && rest.front() != '+' && rest.front() != '-')
        return std::nullopt;
    // "10:10:10" is 36610 seconds, about 0.4237 of a day; "24:00" gives 1, the end of the day.
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

/// An ISO 8601 date, with a time or without, as the serial number of its day and the fraction of its time; a
/// time alone is the fraction.
std::optional<double> DateSerial(std::string_view text)
{
    const std::string copy(text);
    // A colon in third place can only be a time, since a date has the digits of its year there.
    if (copy.size() >= 3 && copy[2] == ':')
        return DayFraction(copy);
    int year = 0, month = 0, day = 0;
    char separator = 0;
    int length = 0;
    const int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2d%n%c", &year, &month, &day, &length, &separator);
    if (fields < 3 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    std::optional<double> time = 0.0;
    // The text after the separator must be a time in full, or the whole date is refused. After any
    // other character the date stands alone, at midnight.
    if (fields == 4 && (separator == 'T' || separator == ' '))
        time = DayFraction(copy.substr(static_cast<std::size_t>(length) + 1));
    if (!time)
        return std::nullopt;
    // Days from 1899-12-30, the day before the first day that spreadsheets count from.
    const int shifted = month <= 2 ? year - 1 : year;
    // Years start in March here, so that a leap day is the last day of its year, and 400 such
    // years make an era of 146097 days. The subtraction of 399 makes the division round down for
    // negative years as well.
    const int era = (shifted >= 0 ? shifted : shifted - 399) / 400;
    const int yearOfEra = shifted - era * 400;
    // March is month 0. The term (153 * m + 2) / 5 is the number of days before month m: 0 for
    // March, 31 for April, 61 for May.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 2024-03-01 the era is 5, the year of the era 24 and the day of the era 8766: 730485 +
    // 8766 - 693899 = 45352. Below, 1900-02-28 comes as 60 and becomes 59, while 1900-03-01 stays
    // 61, so that 60 is left to the day that never was.
    double days = era * 146097.0 + dayOfEra - 693899.0;
    // The first system counts a 29th of February 1900 that never was: the days before it come one earlier.
    if (days >= 1 && days < 61)
        --days;
    return days + *time;
}

/// A number's text as XML Schema reads it: white space around it, and a plus sign before it, are no part of it.
std::string_view NumberText(std::string_view text)
{
    // The white space and the plus sign have to go before std::from_chars, which accepts neither.
    // A text of white space alone becomes empty, and so fails to convert.
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return {};
    text = text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
    return text.starts_with('+') ? text.substr(1) : text;
}

// The fallback is returned for text without a number and for a number too large for an int.
// Reading stops at the first character that does not belong, so "12.5" gives 12.
int ToInt(std::string_view text, int fallback = 0)
{
    int value = fallback;
    text = NumberText(text);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : fallback;
}

/// A target relative to the part that names it, or from the package's root.
std::string ResolveTarget(std::string_view folder, std::string_view target)
{
    if (target.starts_with('/'))
        return std::string(target.substr(1));
    std::vector<std::string> parts;
    const std::string joined = std::string(folder) + std::string(target);
    std::size_t start = 0;
    while (start <= joined.size())
    {
        // With no further slash the end is the text's own end, and the step to end + 1 then
        // finishes the loop.
        const std::size_t end = std::min(joined.find('/', start), joined.size());
        const std::string part = joined.substr(start, end - start);
        // "xl/worksheets/" with "../media/a.png" gives "xl/media/a.png". A ".." at the root has
        // nothing to remove and is dropped, so that no path climbs out of the package.
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

struct CRelationship
{
    std::string type, target;
};

/// By id. A target is resolved against the folder of the part that names it.
using CRelationships = std::map<std::string, CRelationship>;

// A part's relationships lie in a "_rels" folder beside it: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels". The empty name stands for the package itself and gives
// "_rels/.rels". A part without such a file has no relationships, which is no error.
CRelationships ReadRelationships(CPackage& package, const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string name = folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
    CRelationships relationships;
    if (const std::optional<std::string> bytes = package.Read(name))
    {
        const pugi::xml_document document = Parse(*bytes, name);
        ForEach(Child(document, "Relationships"), "Relationship",
                [&](const pugi::xml_node& relationship)
                {
                    // If an id comes twice, the later relationship replaces the earlier one.
                    relationships[relationship.attribute("Id").value()] = {
                        relationship.attribute("Type").value(),
                        ResolveTarget(folder, relationship.attribute("Target").value())};
                });
    }
    return relationships;
}

/// The target of the first relationship of that kind ("styles"), whichever schema names the kind.
std::optional<std::string> FindTarget(const CRelationships& relationships, std::string_view kind)
{
    for (const auto& [id, relationship] : relationships)
    {
        // Only the last segment of the type is compared, since the transitional and strict schemas
        // differ in what comes before it. The slash keeps "styles" from matching a longer word
        // that ends in it. "First" is by the order of the ids as text, where "rId10" comes before
        // "rId2".
        if (relationship.type.ends_with("/" + std::string(kind)))
            return relationship.target;
    }
    return std::nullopt;
}

/// The namespace that the element's name is in, by the declarations on the element itself.
std::string_view NamespaceOf(const pugi::xml_node& element)
{
    const std::string_view name = element.name();
    const std::size_t colon = name.find(':');
    // For "x:workbook" the declaration is "xmlns:x", for "workbook" it is "xmlns". Where the
    // element does not declare it, the result is empty.
    const std::string declaration =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
    return element.attribute(declaration.c_str()).value();
}

/// Whether a workbook's properties choose the 1904 date system.
bool Uses1904Dates(const pugi::xml_node& workbook)
{
    const std::string_view value = AttributeByLocalName(Child(workbook, "workbookPr"), "date1904");
    // Both spellings of an XML Schema boolean count; a missing element or attribute leaves the
    // 1900 system.
    return value == "1" || value == "true";
}

// Fills a book from one package, in a fixed order: shared strings, styles, date system, sheets.
// Cells refer to strings and formats by index and numbers are converted by their format, so all
// three must be in place before the first sheet is read.
class CXlsxReader
{
public:
    CXlsxReader(CBook& book, CStringView path, CLoadReport& report) : m_book(book), m_package(path), m_report(report) {}

    void Read()
    {
        const std::string workbookPart = FindWorkbookPart();
        const std::optional<std::string> workbookBytes = m_package.Read(workbookPart);
        if (!workbookBytes)
            GiveUp("the package holds no workbook part " + workbookPart, true);
        const pugi::xml_document document = Parse(*workbookBytes, workbookPart);
        const pugi::xml_node workbook = Child(document, "workbook");
        CheckNamespace(workbook);
        const auto relationships = ReadRelationships(m_package, workbookPart);
        // "xl/workbook.xml" gives "xl/". For a workbook at the root rfind finds nothing, and npos
        // + 1 wraps to 0, which gives the empty folder.
        const std::string folder = workbookPart.substr(0, workbookPart.rfind('/') + 1);
        try
        {
            ReadSharedStrings(relationships, folder);
        }
        catch (const CUnreadableBook& unreadable)
        {
            // Every sheet's texts are in the table: a book without them would be half a book.
            GiveUp("its shared strings cannot be read: " + unreadable.reason, true);
        }
        catch (const CMalformedXml& malformed)
        {
            GiveUp(std::string("its shared strings cannot be read: their XML is not well-formed: ") + malformed.reason,
                   true);
        }
        // Without styles the cells still have their values, so the book goes on; each style index
        // that finds no format is dropped in ReadCell.
        OmitIfUnreadable(u"the styles, and with them the formats of numbers",
                         [&] { ReadStyles(relationships, folder); });
        // Replaces the 1900 system that the member starts with. It has to be done before the
        // sheets, because each number is converted as its cell is written.
        m_dates = CDateSystem(m_book, Uses1904Dates(workbook));
        ReadSheets(workbook, relationships);
    }

private:
    /// The package's relationships name the workbook; where they cannot be read, it is in its usual place.
    std::string FindWorkbookPart()
    {
        constexpr const char* kUsualPlace = "xl/workbook.xml";
        try
        {
            return FindTarget(ReadRelationships(m_package, ""), "officeDocument").value_or(kUsualPlace);
        }
        catch (const CUnreadableBook& unreadable)
        {
            // The guess is made only when the usual part is there; otherwise the first reason is
            // the more useful one and is passed on. What ends the book is not caught either.
            if (unreadable.endsTheBook || !m_package.Has(kUsualPlace))
                throw;
            m_report.omissions.push_back(u"the package's relationships, so the workbook was taken from " +
                                         FromUtf8(kUsualPlace) + u": " + FromUtf8(unreadable.reason));
            return kUsualPlace;
        }
    }

    /// Books in other namespaces, such as the 2006 beta of SpreadsheetML, name their parts differently: what such a
    /// book holds cannot be told from what it lacks.
    static void CheckNamespace(const pugi::xml_node& workbook)
    {
        // Parse has succeeded by now, so a null node means well-formed XML with some other root
        // element.
        if (!workbook)
            GiveUp("the workbook part holds no workbook", true);
        const std::string_view space = NamespaceOf(workbook);
        if (space.empty())
            GiveUp("the workbook is in no namespace, and so in no form of SpreadsheetML; it is not read", true);
        if (space != kTransitionalNamespace && space != kStrictNamespace)
            GiveUp("the workbook is written in the namespace \"" + std::string(space) +
                       "\", which is neither form of SpreadsheetML as standardised; it is not read",
                   true);
    }

    void ReadSheets(const pugi::xml_node& workbook, const CRelationships& relationships)
    {
        std::size_t count = 0;
        ForEach(Child(workbook, "sheets"), "sheet",
                [&](const pugi::xml_node& sheet)
                {
                    // Counted before the sheet is added, so the book never grows past the bound.
                    if (++count > ReadLimits::MaxSheets)
                        GiveUp("it names more sheets than a workbook may have", true);
                    const CString name = FromUtf8(sheet.attribute("name").value());
                    // The sheet is added before its part is looked for: one whose relationship or
                    // part is missing stays in the book, empty, and the sheets keep their names
                    // and order.
                    CSheet* added = m_book.AddSheet(name, false);
                    if (!added)
                        GiveUp("it names a sheet \"" + ToUtf8(name) + "\" that a workbook cannot have", true);
                    const auto target = relationships.find(std::string(AttributeByLocalName(sheet, "id")));
                    // The id is matched by its local name because the prefix of the relationships
                    // namespace is the writer's choice.
                    if (target != relationships.end() && m_package.Has(target->second.target))
                        OmitIfUnreadable(u"the sheet \"" + name + u"\", from where it breaks off",
                                         [&] { ReadSheet(*added, target->second.target); });
                });
    }

    /// Runs the step; a part that it cannot read is left out, and the load report names it.
    template <class Step>
    void OmitIfUnreadable(const CString& what, Step&& step)
    {
        try
        {
            step();
        }
        catch (const CUnreadableBook& unreadable)
        {
            // A bound that was passed or a place beyond the sheet concerns the whole book and must
            // not shrink to an omission. For the rest, what the step had already written stays: a
            // sheet damaged halfway keeps the cells before the damage.
            if (unreadable.endsTheBook)
                throw;
            m_report.omissions.push_back(what + u": " + FromUtf8(unreadable.reason));
        }
        catch (const CMalformedXml& malformed)
        {
            m_report.omissions.push_back(what + u": its XML is not well-formed: " + FromUtf8(malformed.reason));
        }
    }

    void ReadSharedStrings(const CRelationships& relationships, const std::string& folder)
    {
        // Without a relationship the table is looked for beside the workbook. If there is none the
        // list stays empty, and cells that refer to it become blanks.
        const std::optional<std::string> bytes =
            m_package.Read(FindTarget(relationships, "sharedStrings").value_or(folder + "sharedStrings.xml"));
        if (!bytes)
            return;
        // A string item is plain text or the runs of rich text; phonetic runs are no part of it.
        CXmlPull xml(*bytes);
        std::string text;
        int phonetic = 0;
        bool inText = false;
        for (CXmlPull::Event event; (event = xml.Next()) != CXmlPull::Event::Done;)
        {
            if (event == CXmlPull::Event::Text)
            {
                // Only text inside a "t" counts, so the line breaks and indents between elements
                // stay out.
                if (inText && phonetic == 0)
                    text += xml.Text();
                continue;
            }
            const bool isStart = event == CXmlPull::Event::Start;
            const std::string_view name = xml.Name();
            // The text is cleared at the start of an item and stored at its end, so the runs "ab"
            // and "cd" of rich text join to "abcd". An item without text is stored too: skipping
            // it would shift the index of every string after it.
            if (name == "si" && isStart)
                text.clear();
            else if (name == "si")
                m_listStrings.push_back(m_book.AddString(Unescape(text)));
            else if (name == "rPh")
                phonetic += isStart ? 1 : -1;
            else if (name == "t")
                inText = isStart;
        }
    }

    void ReadStyles(const CRelationships& relationships, const std::string& folder)
    {
        const std::string part = FindTarget(relationships, "styles").value_or(folder + "styles.xml");
        const std::optional<std::string> bytes = m_package.Read(part);
        if (!bytes)
            return;
        // A part that is no XML is refused here, before any format has reached the book.
        const pugi::xml_document document = Parse(*bytes, part);
        const pugi::xml_node styleSheet = Child(document, "styleSheet");
        ForEach(Child(styleSheet, "numFmts"), "numFmt",
                [&](const pugi::xml_node& format)
                {
                    m_book.SetCustomNumberFormat(format.attribute("numFmtId").as_int(),
                                                 FromUtf8(format.attribute("formatCode").value()));
                });
        ForEach(Child(styleSheet, "cellXfs"), "xf",
                [&](const pugi::xml_node& xf)
                {
                    // Repeated formats are added as they come, so more are let in than a file of
                    // the book's kind could store: with a limit of 100, the book is given up when
                    // it holds 400 and another follows.
                    if (m_book.GetFormats().size() >= m_book.GetLimits().cellFormats * 4)
                        GiveUp("it holds more cell formats than a workbook may have", true);
                    // Repeats must not be merged here, because a cell names its format by position
                    // in this list. Of each format only its number format is taken over; a missing
                    // id reads as 0.
                    m_book.GetFormat(m_book.AddFormat()).numberFormat = xf.attribute("numFmtId").as_int();
                });
    }

    /// What a cell element holds, gathered while its tags go by.
    struct CCellData
    {
        // Row and column count from 0; a style of -1 means that the cell names no format.
        int row = 0, column = 0, style = -1;
        // All of them as the XML gives them: escapes, numbers and types are interpreted only in
        // ReadCell.
        std::string type, value, formula, formulaType, sharedId, inlineText;
        bool hasValue = false, hasFormula = false;
    };

    // The formula of the cell that carries its text, and that cell's place, from which the
    // distance to the other cells is measured.
    struct CSharedFormula
    {
        std::string formula;
        int row, column;
    };

    // One pass over the events: start tags set the place and say where text goes, end tags close
    // that again, and the end of a "c" hands the gathered cell to ReadCell. Elements outside
    // "sheetData" are passed over.
    void ReadSheet(CSheet& sheet, const std::string& part)
    {
        const std::optional<std::string> bytes = m_package.Read(part);
        if (!bytes)
            return;
        const CBookLimits& limits = m_book.GetLimits();
        // Ids of shared formulas count within one sheet, so the map must not outlive it.
        std::map<std::string, CSharedFormula> sharedFormulas;
        CXmlPull xml(*bytes);
        CCellData cell;
        // The field of the cell that text goes to now, or null. It points into the one cell object
        // above, which is refilled in place for each new cell.
        std::string* capture = nullptr;
        bool inSheetData = false, inInline = false;
        int row = -1, column = -1, phonetic = 0;
        for (CXmlPull::Event event; (event = xml.Next()) != CXmlPull::Event::Done;)
        {
            if (event == CXmlPull::Event::Text)
            {
                // Text is appended, not assigned, because the runs of an inline string all go to
                // the same field.
                if (capture && phonetic == 0)
                    *capture += xml.Text();
                continue;
            }
            const std::string_view name = xml.Name();
            if (event == CXmlPull::Event::End)
            {
                if (name == "sheetData")
                    inSheetData = false;
                else if (name == "c" && inSheetData)
                    ReadCell(sheet, cell, sharedFormulas);
                else if (name == "is")
                    inInline = false;
                else if (name == "rPh")
                    --phonetic;
                // Any end tag stops the capture, so the white space before the next tag is not
                // taken for part of a value.
                capture = nullptr;
                continue;
            }
            if (name == "sheetData")
                inSheetData = true;
            else if (!inSheetData)
                continue;
            else if (name == "row")
            {
                // "r" counts from 1, so "5" is row 4. A row without it follows the one before, and
                // the -1 at the start makes the first such row 0. A number that cannot be read
                // becomes -1 and ends the book.
                const std::optional<std::string> number = xml.Attribute("r");
                row = number ? ToInt(*number) - 1 : row + 1;
                // One before the first column, because a cell without a place steps forward before
                // it is used.
                column = -1;
                if (row < 0 || row >= limits.rows)
                    GiveUp(AsciiFormat("a row of %s lies beyond the last row", part.c_str()), true);
            }
            else if (name == "c")
            {
                // A cell's own place wins over the row around it: "C5" sets row 4 and column 2,
                // and a next cell without a place is then column 3 of the same row.
                if (const std::optional<std::string> place = xml.Attribute("r"); place && !place->empty())
                {
                    const std::optional<CCellAddress> address = ParseCellName(*place, limits.rows, limits.columns);
                    if (!address)
                        GiveUp(AsciiFormat("a cell of %s lies beyond the sheet's limits", part.c_str()), true);
                    row = address->row;
                    column = address->column;
                }
                else if (++column >= limits.columns || row < 0)
                    GiveUp(AsciiFormat("a cell of %s lies beyond the sheet's limits", part.c_str()), true);
                const std::optional<std::string> style = xml.Attribute("s");
                // The assignment replaces every field, so no value, formula or flag of the cell
                // before is left behind.
                cell = {.row = row,
                        .column = column,
                        .style = style ? ToInt(*style, -1) : -1,
                        .type = xml.Attribute("t").value_or("")};
            }
            else if (name == "v")
            {
                // Noted apart from the text, so that an element that is there but empty can be
                // told from a missing one.
                cell.hasValue = true;
                capture = &cell.value;
            }
            else if (name == "f")
            {
                cell.hasFormula = true;
                cell.formulaType = xml.Attribute("t").value_or("");
                cell.sharedId = xml.Attribute("si").value_or("");
                capture = &cell.formula;
            }
            else if (name == "is")
                inInline = true;
            else if (name == "t" && inInline)
                capture = &cell.inlineText;
            else if (name == "rPh")
                ++phonetic;
        }
    }

    void ReadCell(CSheet& sheet, const CCellData& data, std::map<std::string, CSharedFormula>& sharedFormulas)
    {
        // Counted over the whole book and checked before each cell, so many small sheets meet the
        // bound just as one large sheet does.
        if (m_book.CellCount() >= ReadLimits::MaxCells)
            GiveUp("it holds more cells than a workbook from strangers may", true);
        const int row = data.row, column = data.column;
        // An index that names no format becomes -1; from here on a style can be used as an index
        // without another check.
        const int style =
            data.style >= 0 && static_cast<std::size_t>(data.style) < m_book.GetFormats().size() ? data.style : -1;
        const std::string& type = data.type;
        const std::string& text = data.value;
        if (type == "s")
        {
            // Text that is no number gives -1, which like an index past the table leaves a blank
            // cell with its format.
            const int index = ToInt(text, -1);
            if (index < 0 || static_cast<std::size_t>(index) >= m_listStrings.size())
                sheet.WriteBlank(row, column, style);
            else
            {
                // The cell takes the index of a string that the book already holds, so a text used
                // by many cells is not unescaped again for each of them.
                CSheet::CCell& cell = sheet.Cell(row, column);
                cell.type = CellType::String;
                cell.string = m_listStrings[static_cast<std::size_t>(index)];
                cell.format = style;
            }
        }
        else if (type == "inlineStr")
            sheet.WriteString(row, column, Unescape(data.inlineText), style);
        else if (type == "str")
            sheet.WriteString(row, column, Unescape(text), style);
        else if (type == "b")
            sheet.WriteBoolean(row, column, NumberText(text) == "1" || NumberText(text) == "true", style);
        else if (type == "e")
            sheet.WriteError(row, column, 0, style);
        else if (type == "d")
        {
            // An ISO date names its day outright, and DateSerial counts in the 1900 system. It
            // must not go through m_dates as plain numbers do, or a book with 1904 dates would
            // have it moved by 1462 days. Text that is no date is kept as text.
            if (const std::optional<double> serial = DateSerial(text))
                sheet.WriteNumber(row, column, *serial, style);
            else
                sheet.WriteString(row, column, Unescape(text), style);
        }
        else if (data.hasValue && !text.empty())
        {
            // std::from_chars takes a point as the decimal sign in any locale. A number too large
            // for a double fails here and becomes an error cell. In a 1904 book, 100 in a date
            // format is stored as 1562, and 100 in a plain format stays 100.
            double number = 0;
            const std::string_view digits = NumberText(text);
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (result.ec != std::errc())
                sheet.WriteError(row, column, 0, style);
            else
                sheet.WriteNumber(row, column, m_dates.Number(number, style), style);
        }
        else if (data.hasFormula || style >= 0)
            sheet.WriteBlank(row, column, style);
        else
            return;

        // The formula comes second because it is added to a cell that has been written: one with a
        // formula but no value was made a blank above for this purpose.
        if (data.hasFormula)
            ReadFormula(sheet, data, sharedFormulas);
    }

    void ReadFormula(CSheet& sheet, const CCellData& data, std::map<std::string, CSharedFormula>& sharedFormulas)
    {
        std::string text = data.formula;
        if (data.formulaType == "shared")
        {
            // The cell that carries the text is the anchor; the others with its id have an empty
            // formula. With "A1*2" anchored in B1, the cell B3 lies two rows below and gets
            // "A3*2". An anchor has to come first in the file: for an id not seen yet no formula
            // is set, and the cell keeps its value alone.
            if (!text.empty())
                sharedFormulas[data.sharedId] = {text, data.row, data.column};
            else if (const auto anchor = sharedFormulas.find(data.sharedId); anchor != sharedFormulas.end())
                text = MoveFormula(anchor->second.formula, data.row - anchor->second.row,
                                   data.column - anchor->second.column, m_book.GetLimits().rows,
                                   m_book.GetLimits().columns);
        }
        if (!text.empty())
            sheet.SetFormula(data.row, data.column, FromUtf8(text));
    }

    CBook& m_book;
    // Opened in the constructor, so a file that is no package fails before anything is read into
    // the book.
    CPackage m_package;
    CLoadReport& m_report;
    // For each shared string, by its position in the file, the index that the book gave it.
    std::vector<std::uint32_t> m_listStrings;
    CDateSystem m_dates{m_book, false};
};
} // namespace

void ReadXlsxBook(CBook& book, CStringView path, CLoadReport& report)
{
    try
    {
        // The reader is a temporary, so the package is closed at the end of this statement, also
        // when an exception leaves it.
        CXlsxReader(book, path, report).Read();
    }
    catch (const CMalformedXml& malformed)
    {
        // The steps that pull XML deal with their own malformed parts. Whatever still arrives here
        // leaves as CUnreadableBook, so that callers have one kind of exception to expect for a
        // broken workbook.
        GiveUp(std::string("a part that every sheet needs is no well-formed XML: ") + malformed.reason, true);
    }
}
