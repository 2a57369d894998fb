#include "frame/options/verbosity.h"

#include "api/report_objects.h"

CVerbositySettings::CVerbositySettings(const CRvExportOptions& options)
    : rectangle(options.GetInt(Key::VerbosityRectangle)), barcode(options.GetInt(Key::VerbosityBarcode)),
      drawing(options.GetInt(Key::VerbosityDrawing)), ellipse(options.GetInt(Key::VerbosityEllipse)),
      line(options.GetInt(Key::VerbosityLine)), text(options.GetInt(Key::VerbosityText)),
      rtf(options.GetInt(Key::VerbosityRTF)), table(options.GetInt(Key::VerbosityTable)),
      tableCell(options.GetInt(Key::VerbosityTableCell)), nestedTable(options.GetInt(Key::VerbosityNestedTable)),
      extension(options.GetInt(Key::VerbosityRVXObject)), htmlObject(options.GetInt(Key::VerbosityHTMLObject))
{
}

int CVerbositySettings::GetSetting(int type, CStringView subtype) const
{
    if (IsTableRequest(type, subtype))
        return table;
    const std::pair<int, int> settings[] = {
        {ObjectType::Text, text},       {ObjectType::Rectangle, rectangle}, {ObjectType::Line, line},
        {ObjectType::Barcode, barcode}, {ObjectType::Drawing, drawing},     {ObjectType::Ellipse, ellipse},
        {ObjectType::RTF, rtf},         {ObjectType::Extension, extension},
    };
    const auto* found = std::ranges::find(settings, type, &std::pair<int, int>::first);
    return found == std::end(settings) ? 0 : found->second;
}

bool IsTableRequest(int type, CStringView subtype)
{
    return type == ObjectType::Table || type == ObjectType::TableRequest ||
           (type == ObjectType::Extension && subtype == Subtype::Crosstab);
}

int PickDelivery(int setting, std::initializer_list<int> answers)
{
    return setting >= 1 && setting <= std::ssize(answers) ? answers.begin()[setting - 1] : Delivery::None;
}
