/*
 * Turns pairs of key and value texts into the typed members of the settings, and decides which
 * fonts go without embedding. Set compares the key with tables of names and member pointers, texts
 * first, then switches, then numbers, and hands what is left to SetLayoutOption, whose answer is
 * final. The readers return an empty optional for a value they can't read, and the assigners write
 * only after a successful check, so a refused value leaves its member as it was.
 */
#include "components/pdf_engine/pdf_settings.h"

#include "platform/text.h"
#include "platform/xml_text.h"

#include <algorithm>
#include <optional>

namespace
{
/// Whole numbers only: a switch or a list index that is not one is not understood.
std::optional<int> ReadNumber(CStringView value)
{
    const CStringView text = Trim(value);
    std::size_t digits = text.starts_with(u'-') ? 1 : 0;
    // Refuses an empty text (0 of 0 characters) as well as a lone minus sign (1 of 1).
    if (digits == text.size())
        return std::nullopt;
    for (std::size_t i = digits; i < text.size(); ++i)
    {
        if (!IsDigit(text[i]))
            return std::nullopt;
    }
    // Nine characters, the sign included, stay within an int: 999999999 is the largest number read
    // and -99999999 the smallest. Leading zeros count towards the length too.
    return text.size() > 9 ? std::nullopt : std::optional<int>(ToInt(text));
}

std::optional<bool> ReadSwitch(CStringView value)
{
    const std::optional<int> number = ReadNumber(value);
    return number && (*number == 0 || *number == 1) ? std::optional<bool>(*number == 1) : std::nullopt;
}

// Both parameters deduce Target, so the optional must hold exactly the member's type: bool for a
// switch, int for the JPEG quality.
template <class Target>
bool Assign(std::optional<Target> value, Target& member)
{
    if (value)
        member = *value;
    return value.has_value();
}

/// A number from `lowest` to `highest`, as the enumeration it stands for.
template <class Target>
bool AssignInRange(std::optional<int> value, int lowest, int highest, Target& member)
{
    // Both bounds are allowed. The check comes before the cast, so that no number outside the
    // enumeration gets into the member.
    if (!value || *value < lowest || *value > highest)
        return false;
    member = static_cast<Target>(*value);
    return true;
}

/// The fonts that every viewer has, under their Windows and their PostScript names.
constexpr CStringView kStandardFaces[] = {u"Arial",       u"Helvetica", u"Times New Roman", u"Times",
                                          u"Courier New", u"Courier",   u"Symbol"};

template <class Faces>
bool IsAmong(CStringView face, const Faces& faces)
{
    // The whole name has to match: "arial" is found in a list with "Arial", "Arial Black" is not.
    return std::ranges::any_of(faces, [&](CStringView listed) { return EqualsNoCase(listed, face); });
}

/// A text of the document information as both the information dictionary and the XMP metadata can hold it, so that
/// the two agree, as PDF/A demands: without the characters that XML has no place for.
CString ReadDocumentText(CStringView value)
{
    CString text;
    for (std::size_t position = 0; position < value.size();)
    {
        // NextCodePoint moves the position on, since the loop has no step of its own. Copying from
        // start to position keeps or drops a surrogate pair as one.
        const std::size_t start = position;
        if (IsXmlCharacter(NextCodePoint(value, position)))
            text.append(value.substr(start, position - start));
    }
    return text;
}

std::vector<CString> ReadFaceList(CStringView value)
{
    std::vector<CString> faces;
    for (const CStringView face : Split(value, u';'))
    {
        // Blank entries would be faces without a name, so "Arial;; Symbol ;" gives just "Arial"
        // and "Symbol".
        if (!Trim(face).empty())
            faces.emplace_back(Trim(face));
    }
    return faces;
}
} // namespace

bool CPdfFonts::LeavesOut(CStringView face, bool pdfA) const
{
    // Has to come first: it overrules the excluded list as well as the NoFonts mode.
    if (pdfA)
        return false;
    return IsAmong(face, excluded) || mode == PdfFontMode::NoFonts ||
           ((mode == PdfFontMode::WholeButStandard || mode == PdfFontMode::SubsetsButStandard) &&
            IsAmong(face, kStandardFaces));
}

bool CPdfFonts::EmbedsWhole() const
{
    // False for NoFonts too, so the answer matters only for a face that LeavesOut does not leave
    // out.
    return mode == PdfFontMode::WholeButStandard || mode == PdfFontMode::WholeFonts;
}

bool CPdfSettings::Set(CStringView key, CStringView value)
{
    using namespace PdfOption;
    // The pointers aim into this object, so the table is built anew on each call. These texts are
    // accepted whatever they hold, and an empty one clears its member.
    const std::pair<CStringView, CString*> documentTexts[] = {
        {Title, &information.title},       {Author, &information.author},     {Subject, &information.subject},
        {Keywords, &information.keywords}, {Producer, &information.producer},
    };
    for (const auto& [name, member] : documentTexts)
    {
        if (key == name)
        {
            *member = ReadDocumentText(value);
            return true;
        }
    }
    // Apart from the document texts because these are stored exactly as given: a blank in a
    // password counts, and no character is filtered out.
    const std::pair<CStringView, CString*> texts[] = {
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
        // A known switch answers here even when its value is refused; "2" gives false and leaves
        // the member alone.
        if (key == name)
            return Assign(ReadSwitch(value), *member);
    }
    if (key == ZUGFeRDModulePath)
    {
        // Just the presence of a path counts, the path itself is not kept. A blank value takes the
        // flag back.
        externalInvoice = !Trim(value).empty();
        return true;
    }
    const std::optional<int> number = ReadNumber(value);
    if (key == JPEGQuality)
        return number && *number >= 0 && *number <= 100 && Assign(number, jpegQuality);
    // A number other than 0 or 1 does not return here but falls through to SetLayoutOption, which
    // knows neither this key nor EncryptionLevel and so answers false.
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
    return SetLayoutOption(key, value);
}

bool CPdfSettings::SetLayoutOption(CStringView key, CStringView value)
{
    using namespace PdfOption;
    if (key == ExcludedFonts)
    {
        // Replaces the whole list rather than adding to it.
        fonts.excluded = ReadFaceList(value);
        return true;
    }
    const std::pair<CStringView, bool*> switches[] = {
        {FitText, &placement.fitText},
        {FitToPage, &placement.fitToPage},
        {ExactPositioning, &placement.exactPositioning},
        {AddOutline, &navigation.addOutline},
    };
    for (const auto& [name, member] : switches)
    {
        if (key == name)
            return Assign(ReadSwitch(value), *member);
    }
    const std::optional<int> number = ReadNumber(value);
    // Subsets serves as the highest mode: an enumerator added after it would be refused until this
    // bound is moved.
    if (key == FontMode)
        return AssignInRange(number, 0, static_cast<int>(PdfFontMode::Subsets), fonts.mode);
    if (key == PageMode)
        return AssignInRange(number, 0, static_cast<int>(PdfPageMode::FullScreen), navigation.pageMode);
    // The size itself is a valid value, because 0 means no transition and the entries count from
    // 1.
    if (key == TransitionEffect)
        return AssignInRange(number, 0, static_cast<int>(std::size(kPdfTransitions)), navigation.transition);
    if (key == MaxOutlineDepth)
        return AssignInRange(number, 0, 99, navigation.maxOutlineDepth);
    return false;
}
