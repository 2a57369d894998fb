// The defaults that docs/options.md lists are those that each exporter of the module answers.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include <optional>
#include <regex>
#include <sstream>

using testing::IsSupersetOf;

namespace
{
// One expectation of the page: an exporter of this format answers this key with this value, or
// refuses the key where there is no value.
struct CDocumentedDefault
{
    std::string format, key;
    std::optional<std::string> value; ///< none: the format keeps no such key
};

struct COptionsPage
{
    Strings formats; ///< of the table of formats, in its order
    std::vector<CDocumentedDefault> defaults;
};

// The cells of a table row, trimmed of spaces: "| a | `b` |" gives "a" and "`b`". The first bar is
// dropped so that no empty cell comes before the first, and the last bar ends the stream without
// adding one.
Strings SplitRow(const std::string& line)
{
    Strings cells;
    std::stringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');)
        cells.push_back(std::regex_replace(cell, std::regex("^ +| +$"), ""));
    return cells;
}

// The texts between pairs of backticks, in order and without the backticks; none if the text has
// no pair.
Strings Quoted(const std::string& text)
{
    static const std::regex kQuote("`([^`]*)`");
    Strings words;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kQuote); match != std::sregex_iterator(); ++match)
        words.push_back((*match)[1]);
    return words;
}

/// The values of a default cell that states them and nothing else: "empty", or quoted values between commas.
std::optional<Strings> StatedValues(const std::string& cell)
{
    if (cell == "empty")
        return Strings{""};
    // With the quoted parts taken out, only commas and spaces may remain: "`a`, `b`" leaves ", "
    // and gives two values, while "`a` or more" leaves " or more" and gives none. An empty cell
    // gives none either.
    const Strings values = Quoted(cell);
    const bool onlyValues = std::regex_match(std::regex_replace(cell, std::regex("`[^`]*`"), ""), std::regex("[ ,]*"));
    return onlyValues && !values.empty() ? std::optional(values) : std::nullopt;
}

/// The table of formats, and the rows of each format's own section whose default is stated plainly. Prose defaults,
/// such as one that depends on the installed signature products, are the reader's to follow.
COptionsPage ReadOptionsPage(const std::string& text)
{
    COptionsPage page;
    Strings header, sectionFormats;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        // A new section must not inherit the identifiers of the one before it, or its rows would
        // count as defaults of the wrong formats.
        if (line.starts_with("## "))
            sectionFormats.clear();
        // The header stays known only while table lines follow, which tells rows of the table of
        // formats from those of other tables.
        if (line.starts_with("| Format |"))
            header = SplitRow(line);
        else if (!line.starts_with("|"))
            header.clear();

        std::smatch identifiers;
        if (std::regex_match(line, identifiers, std::regex("Identifiers?: (.*)\\.")))
            sectionFormats = Quoted(identifiers[1]);
        else if (!header.empty() && line.starts_with("| ") && !line.starts_with("| Format |"))
        {
            const Strings cells = SplitRow(line);
            const std::string format = Quoted(cells.at(1)).at(0);
            page.formats.push_back(format);
            // From the third column on, each header cell quotes an option key. A cell without a
            // plain value records that the format refuses the key, and of several values only the
            // first counts.
            for (std::size_t column = 2; column < header.size(); ++column)
            {
                const std::optional<Strings> value = StatedValues(cells.at(column));
                page.defaults.push_back(
                    {format, Quoted(header[column]).at(0), value ? std::optional(value->at(0)) : std::nullopt});
            }
        }
        else if (!sectionFormats.empty() && line.starts_with("| `"))
        {
            const Strings cells = SplitRow(line);
            const Strings keys = Quoted(cells.at(0));
            std::optional<Strings> values = StatedValues(cells.at(1));
            if (!values)
                continue;
            // One value stands for all keys of its row: two keys beside "`0`" both get "0".
            if (values->size() == 1)
                values->resize(keys.size(), values->front());
            // A mismatch is reported but does not stop the reading, so the loop below goes no
            // further than the shorter list.
            EXPECT_EQ(values->size(), keys.size()) << line;
            for (const std::string& format : sectionFormats)
            {
                for (std::size_t i = 0; i < std::min(keys.size(), values->size()); ++i)
                    page.defaults.push_back({format, keys[i], (*values)[i]});
            }
        }
    }
    return page;
}

class DocumentedOptions : public CExportTest
{
protected:
    DocumentedOptions() : m_page(ReadOptionsPage(Read(SourcePath("docs/options.md")))) {}

    Strings OfferedFormats() const
    {
        Strings names;
        for (const CComPtr<IRvXExport>& exporter : m_module.CreateAll())
            names.push_back(ToUtf8(GetExporterText(*exporter, &IRvXExport::GetName)));
        return names;
    }

    COptionsPage m_page;
};

TEST_F(DocumentedOptions, ListEveryFormatOnOfferInTheModulesOrder)
{
    // The page may list formats that this module does not offer, so its rows are counted against
    // all kinds, and only those on offer are compared in order.
    ASSERT_EQ(m_page.formats.size(), AllKinds().size()) << "docs/options.md has a row for each kind";
    Strings offered = OfferedFormats();
    ASSERT_THAT(m_page.formats, IsSupersetOf(offered));
    Strings documentedOnOffer;
    // Copying keeps the page's order: rows A, B, C with A and C on offer give A, C. A format
    // listed twice would fail the comparison as well.
    std::ranges::copy_if(m_page.formats, std::back_inserter(documentedOnOffer),
                         [&](const std::string& format) { return std::ranges::count(offered, format) > 0; });
    EXPECT_EQ(documentedOnOffer, offered);
}

TEST_F(DocumentedOptions, AreTheDefaultsOfANewExporter)
{
    const Strings offered = OfferedFormats();
    std::size_t checked = 0;
    for (const std::string& format : offered)
    {
        UseFormat(format);
        for (const CDocumentedDefault& entry : m_page.defaults)
        {
            if (entry.format != format)
                continue;
            // Counted so that a page whose tables are no longer recognised cannot pass by checking
            // nothing.
            ++checked;
            CComBSTR text;
            const HRESULT found = m_pExporter->GetOptionString(FromUtf8(entry.key).c_str(), text.InOut());
            if (entry.value)
                EXPECT_EQ(ToUtf8(text.ToString()), *entry.value) << format << " " << entry.key;
            else
                EXPECT_EQ(found, E_INVALIDARG) << format << " keeps " << entry.key;
        }
    }
    // Each format's row of the table of formats alone holds five defaults.
    EXPECT_GE(checked, 5 * offered.size());
}

/// The identifiers in the first column of README's table of formats.
Strings ReadmeFormats(const std::string& text)
{
    Strings formats;
    // The search begins at the line break before the heading, and the 1 skips it. The heading is
    // then read on its own, as the loop below would stop at it.
    std::stringstream lines(text.substr(text.find("\n## Formats\n") + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && !line.starts_with("## "))
    {
        if (!line.starts_with("| ") || line.starts_with("| identifier"))
            continue;
        // A cell may name several formats between commas; the blanks after each comma are skipped.
        std::stringstream cell(SplitRow(line).at(0));
        for (std::string format; std::getline(cell >> std::ws, format, ',');)
            formats.push_back(format);
    }
    // Sorted, as the caller's list is, so that the order of README's rows does not matter while a
    // missing or repeated format does.
    std::ranges::sort(formats);
    return formats;
}

using Readme = CSandboxTest;

TEST_F(Readme, NamesEveryKindInItsTableOfFormats)
{
    Strings kinds;
    for (const CKind& kind : AllKinds())
        kinds.push_back(kind.format);
    std::ranges::sort(kinds);
    EXPECT_EQ(ReadmeFormats(Read(SourcePath("README.md"))), kinds) << "README's table of formats names each kind";
}
} // namespace
