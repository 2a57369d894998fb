/*
 * Parses the command line, runs the chosen command and turns its outcome into an exit status. The
 * commands run as callbacks inside the parse, so what they throw passes through it: parse errors
 * are handled in Run, and the rest reaches the handlers in main. Errors caught in main become a
 * single line on standard error.
 */
#include "engine/rvexport/commands.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>

namespace
{
// The values are the process's exit statuses: 0, 1 and 2.
enum ExitStatus
{
    kSuccess,
    kFailure,
    kWrongUsage
};

int Complain(std::string message, ExitStatus status)
{
    // Line breaks and other control characters become blanks, which keeps the message on one line.
    // The unsigned parameter matters: as negative chars, the bytes of UTF-8 letters would count as
    // below a blank and be lost.
    std::ranges::replace_if(
        message, [](unsigned char c) { return c < ' '; }, ' ');
    std::cerr << "rvexport: " << message << '\n';
    return status;
}

void AddExportCommand(CLI::App& app, CExportArguments& arguments)
{
    // An empty result accepts the value. "KEY=" passes, "=x" and "KEY" do not; empty text stops at
    // the first test, before front() is called.
    const auto checkSetting = [](const std::string& text)
    { return text.find('=') == std::string::npos || text.front() == '=' ? "needs KEY=VALUE" : ""; };
    const auto checkOutput = [](const std::string& text)
    {
        if (text.empty() || text.back() == '/' || text.back() == '\\')
            return "needs a file name";
        // A folder typed without its separator is still a folder: the result needs a name in it.
        std::error_code ignored;
        // With an error code the query does not throw, and a path that does not exist yet counts
        // as no folder and is accepted.
        return std::filesystem::is_directory(text, ignored) ? "names a folder; it needs a file name in that folder"
                                                            : "";
    };

    CLI::App* command = app.add_subcommand("export", "Export a report, and list the files that were written");
    command->add_option("REPORT", arguments.report, "The report file")->required();
    command->add_option("--format", arguments.format, "A format identifier, in any letter case")
        ->required()
        ->type_name("NAME");
    command->add_option("--output", arguments.output, "The file to write; its folder is created")
        ->required()
        ->check(checkOutput)
        ->type_name("PATH");
    // Each --set takes exactly one value; otherwise "--set A=1 report" would take the report's
    // name as a second setting.
    command->add_option("--set", arguments.settings, "An option of the exporter; may be repeated")
        ->allow_extra_args(false)
        ->check(checkSetting)
        ->type_name("KEY=VALUE");
    command->add_flag("--ask", arguments.ask, "Show the exporter's dialogs in the terminal");
    command->add_flag("--trace", arguments.trace, "Trace the exporter's work to standard error");
    // Holds a reference, so the arguments must live until parsing ends.
    command->callback([&arguments] { ExportReport(arguments); });
}

int Run(int argc, char** argv)
{
    CLI::App app("Drives the Ravora export module the way a report engine does.", "rvexport");
    app.require_subcommand(1);
    app.add_subcommand("formats", "List the formats: identifier, tab, description")->callback(ListFormats);
    CExportArguments exportArguments;
    AddExportCommand(app, exportArguments);
    std::string workbook;
    bool hasHeader = false;
    CLI::App* workbookCommand = app.add_subcommand("workbook", "Read a workbook's tables, as JSON");
    workbookCommand->add_option("FILE", workbook, "An XLS or XLSX file")->required();
    workbookCommand->add_flag("--header", hasHeader, "The first row of each table names its columns");
    workbookCommand->callback([&] { PrintWorkbook(workbook, hasHeader); });
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // A request for help also arrives as a parse error, with exit code 0; the library's other
        // codes all become 2.
        return app.exit(error) == 0 ? kSuccess : kWrongUsage;
    }
    // Output may still be buffered here, so a full disk or closed pipe might show only at this
    // flush.
    return std::cout.flush() ? kSuccess : Complain("Standard output cannot be written.", kFailure);
}
} // namespace

int main(int argc, char** argv)
{
    // A file-size limit or a closed pipe is then a failed write, which is reported like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    try
    {
        return Run(argc, argv);
    }
    catch (const CUsageError& error)
    {
        // This handler must stand before the general one, which would also match a usage error and
        // return 1 instead of 2.
        return Complain(error.what(), kWrongUsage);
    }
    catch (const std::exception& error)
    {
        return Complain(error.what(), kFailure);
    }
}
