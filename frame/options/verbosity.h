// From the "Verbosity." options to the codes in which an exporter asks for objects.
#pragma once

#include "frame/options/export_options.h"

/// The options as numbers; one that the exporter does not have is 0.
struct CVerbositySettings
{
    CVerbositySettings() = default;
    explicit CVerbositySettings(const CRvExportOptions& options);

    /// The setting that decides on objects of that type. Crosstabs and the further table request count as tables.
    int GetSetting(int type, CStringView subtype) const;

    int rectangle = 0, barcode = 0, drawing = 0, ellipse = 0, line = 0, text = 0, rtf = 0;
    int table = 0, tableCell = 0, nestedTable = 0, extension = 0, htmlObject = 0;
};

/// The values of "Verbosity.Table.Cell" that settle the answer for every object in a cell.
constexpr int kCellsLeftOut = 0;
constexpr int kCellsAsPictures = 2;

/// Whether a request is about a table or a crosstab.
bool IsTableRequest(int type, CStringView subtype);

/// The answers are those for the settings 1, 2, 3 and so on; any other setting leaves the object out.
int PickDelivery(int setting, std::initializer_list<int> answers);
