#include "components/pdf_engine/pdf_settings.h"

#include "platform/text.h"

#include <optional>

namespace
{
/// Whole numbers only: a switch or a list index that is not one is not understood.
std::optional<int> ReadNumber(CStringView value)
{
    const CStringView text = Trim(value);
    std::size_t digits = text.starts_with(u'-') ? 1 : 0;
    if (digits == text.size())
        return std::nullopt;
    for (std::size_t i = digits; i < text.size(); ++i)
    {
        if (!IsDigit(text[i]))
            return std::nullopt;
    }
    return text.size() > 9 ? std::nullopt : std::optional<int>(ToInt(text));
}

std::optional<bool> ReadSwitch(CStringView value)
{
    const std::optional<int> number = ReadNumber(value);
    return number && (*number == 0 || *number == 1) ? std::optional<bool>(*number == 1) : std::nullopt;
}

template <class Target>
bool Assign(std::optional<Target> value, Target& member)
{
    if (value)
        member = *value;
    return value.has_value();
}
} // namespace

bool CPdfSettings::Set(CStringView key, CStringView value)
{
    using namespace PdfOption;
    const std::pair<CStringView, CString*> texts[] = {
        {Title, &information.title},
        {Author, &information.author},
        {Subject, &information.subject},
        {Keywords, &information.keywords},
        {Producer, &information.producer},
        {OwnerPassword, &encryption.ownerPassword},
        {UserPassword, &encryption.userPassword},
        {ZUGFeRDXmlPath, &invoicePath},
    };
    for (const auto& [name, member] : texts)
    {
        if (key == name)
        {
            *member = CString(value);
            return true;
        }
    }
    const std::pair<CStringView, bool*> switches[] = {
        {CreateAutoLinks, &createLinks},
        {EncryptFile, &encryption.enabled},
        {EnablePrinting, &encryption.allowPrinting},
        {EnableChanging, &encryption.allowChanging},
        {EnableCopying, &encryption.allowCopying},
        {PDFAMode, &pdfA},
    };
    for (const auto& [name, member] : switches)
    {
        if (key == name)
            return Assign(ReadSwitch(value), *member);
    }
    if (key == ZUGFeRDModulePath)
    {
        externalInvoice = !Trim(value).empty();
        return true;
    }
    const std::optional<int> number = ReadNumber(value);
    if (key == JPEGQuality)
        return number && *number >= 0 && *number <= 100 && Assign(number, jpegQuality);
    if (key == CompressStreamMethod && number && (*number == 0 || *number == 1))
    {
        compression = static_cast<PdfCompression>(*number);
        return true;
    }
    if (key == EncryptionLevel && number && (*number == 0 || *number == 1))
    {
        encryption.level = static_cast<PdfEncryptionLevel>(*number);
        return true;
    }
    return false;
}
