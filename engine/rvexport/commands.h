// The commands of rvexport. Each prints its result on standard output, or throws.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

/// The command line asks for something that does not exist.
class CUsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct CExportArguments
{
    std::string report, format, output;
    std::vector<std::string> settings; ///< KEY=VALUE
    bool ask = false, trace = false;
};

void ListFormats();
void ExportReport(const CExportArguments& arguments);

/// The tables of a workbook as JSON, the text of every cell inside each table's bounds.
void PrintWorkbook(const std::string& path, bool firstRowIsHeader);
