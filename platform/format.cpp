/*
 * Expands a printf-style format by walking it from percent sign to percent sign, copying the plain
 * text between and appending each result to the caller's string. AppendFormatList parses a
 * conversion with TakeConversion, then visits the next argument, so the type held in the argument
 * picks the AppendValue overload and the conversion letter matters only inside it. Numbers become
 * narrow digits through std::to_chars, are widened in AppendNumber and padded in AppendText. No
 * state outlives a call.
 */
#include "platform/format.h"

#include <charconv>

namespace
{
// Upper limit for width and precision alike; the digit buffers below are sized from it.
constexpr int kLargestField = 400;

struct CConversion
{
    bool leftAligned = false;
    bool zeroPadded = false;
    bool showsPlus = false;
    bool is64Bit = false;
    int width = 0;
    // -1 means that none was given, which differs from an explicit 0.
    int precision = -1;
    char16_t type = 0;
};

bool Take(CStringView& format, CStringView prefix)
{
    const bool found = format.starts_with(prefix);
    if (found)
        format.remove_prefix(prefix.size());
    return found;
}

// Capping at each digit keeps the product far below overflow however long the run is. Without
// digits the answer is 0, so "%.f" has precision 0.
int TakeNumber(CStringView& format)
{
    int number = 0;
    for (; !format.empty() && IsDigit(format.front()); format.remove_prefix(1))
        number = std::min(number * 10 + (format.front() - u'0'), kLargestField);
    return number;
}

/// Reads what follows a percent sign.
CConversion TakeConversion(CStringView& format)
{
    CConversion conversion;
    // Flags come in any order. A zero counts as a flag only before the width: "%010d" gives zero
    // padding and width 10.
    for (; !format.empty(); format.remove_prefix(1))
    {
        if (format.front() == u'-')
            conversion.leftAligned = true;
        else if (format.front() == u'0')
            conversion.zeroPadded = true;
        else if (format.front() == u'+')
            conversion.showsPlus = true;
        else
            break;
    }
    conversion.width = TakeNumber(format);
    if (Take(format, u"."))
        conversion.precision = TakeNumber(format);
    // The double l must be tried before the single one, which is skipped without effect, as is h.
    conversion.is64Bit = Take(format, u"ll") || Take(format, u"I64");
    if (!Take(format, u"l"))
        Take(format, u"h");
    if (!format.empty())
    {
        conversion.type = format.front();
        format.remove_prefix(1);
    }
    return conversion;
}

void AppendText(CString& out, CConversion conversion, CStringView text)
{
    // Comparing first keeps the unsigned subtraction from wrapping when the text is wider than its
    // field.
    const std::size_t padding = text.size() < std::size_t(conversion.width) ? conversion.width - text.size() : 0;
    if (padding > 0 && !conversion.leftAligned)
        out.append(padding, conversion.zeroPadded ? u'0' : u' ');
    out += text;
    if (padding > 0 && conversion.leftAligned)
        out.append(padding, u' ');
}

/// Room for the largest double in fixed notation with the largest precision.
constexpr std::size_t kNumberCapacity = std::size_t{2} * kLargestField;

void AppendNumber(CString& out, CConversion conversion, std::string_view digits)
{
    const bool upperCase =
        conversion.type == u'X' || conversion.type == u'p' || conversion.type == u'E' || conversion.type == u'G';
    char16_t wide[kNumberCapacity + 1];
    std::size_t length = 0;
    if (conversion.showsPlus && !digits.starts_with('-'))
        wide[length++] = u'+';
    for (const char digit : digits)
        wide[length++] = static_cast<char16_t>(upperCase && digit >= 'a' ? digit - 'a' + 'A' : digit);

    CStringView number(wide, length);
    // The sign goes out ahead of the zeros: -42 under "%05d" writes "-", then "42" in width 4,
    // giving "-0042". The width must not fall below 0, since AppendText converts it to an unsigned
    // size.
    if (conversion.zeroPadded && (number.front() == u'-' || number.front() == u'+'))
    {
        out += number.front();
        number.remove_prefix(1);
        conversion.width = std::max(conversion.width - 1, 0);
    }
    AppendText(out, conversion, number);
}

void AppendValue(CString& out, CConversion conversion, CStringView text)
{
    AppendText(out, conversion, conversion.precision < 0 ? text : text.substr(0, conversion.precision));
}

void AppendValue(CString& out, CConversion conversion, double value)
{
    const char16_t type = conversion.type;
    const auto notation = type == u'f'                   ? std::chars_format::fixed
                          : type == u'e' || type == u'E' ? std::chars_format::scientific
                                                         : std::chars_format::general;
    char digits[kNumberCapacity];
    const int precision = conversion.precision < 0 ? 6 : conversion.precision;
    AppendNumber(out, conversion, {digits, std::to_chars(digits, std::end(digits), value, notation, precision).ptr});
}

void AppendValue(CString& out, CConversion conversion, std::int64_t value)
{
    // The longest results, the lowest signed and the highest unsigned 64-bit value in decimal,
    // take 20 characters.
    char digits[24];
    const auto appendDigits = [&](auto number, int base) {
        AppendNumber(out, conversion, {digits, std::to_chars(digits, std::end(digits), number, base).ptr});
    };
    // Without a 64-bit prefix -1 under "%x" prints as ffffffff.
    const std::uint64_t bits = conversion.is64Bit ? std::uint64_t(value) : std::uint32_t(value);
    // For whole numbers the precision is a least count of digits, and a minus sign comes on top:
    // -5 under "%.3d" gets width 4 and prints "-005". The floating-point letters keep it as their
    // own precision.
    if (conversion.precision >= 0 && !Contains(u"feEgG", {&conversion.type, 1}))
    {
        conversion.zeroPadded = true;
        conversion.width = conversion.precision + (value < 0 && conversion.type == u'd');
    }

    switch (conversion.type)
    {
    case u'c':
        out += static_cast<char16_t>(value);
        break;
    case u'f':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        AppendValue(out, conversion, static_cast<double>(value));
        break;
    case u'p':
        conversion.zeroPadded = true;
        conversion.width = 16;
        appendDigits(std::uint64_t(value), 16);
        break;
    case u'x':
    case u'X':
        appendDigits(bits, 16);
        break;
    case u'u':
        appendDigits(bits, 10);
        break;
    default:
        appendDigits(value, 10);
    }
}
} // namespace

void AppendFormatList(CString& out, CStringView format, std::span<const CFormatArgument> arguments)
{
    for (std::size_t percent; (percent = format.find(u'%')) != CStringView::npos;)
    {
        out += format.substr(0, percent);
        format.remove_prefix(percent + 1);
        const CConversion conversion = TakeConversion(format);
        // "%%" uses up no argument.
        if (conversion.type == u'%')
            out += u'%';
        else if (!arguments.empty())
        {
            std::visit([&](auto value) { AppendValue(out, conversion, value); }, arguments.front().Get());
            arguments = arguments.subspan(1);
        }
    }
    out += format;
}
