// printf-style formats with their Windows meaning, type-safe and independent of the locale.
//
// %s takes UTF-16 text. %d prints an integer of any width in full. %u, %x and %X print its low 32 bits, unless
// the conversion says ll or I64. %p prints 16 upper-case digits. An argument that does not suit its conversion is
// printed in its own way, and a missing one as nothing.
#pragma once

#include "platform/text.h"

#include <array>
#include <concepts>
#include <variant>

class CFormatArgument
{
public:
    using Value = std::variant<std::int64_t, double, CStringView>;

    template <class Integer>
    requires std::integral<Integer> || std::is_enum_v<Integer> CFormatArgument(Integer value)
        : m_value(static_cast<std::int64_t>(value))
    {
    }
    CFormatArgument(double value) : m_value(value) {}
    CFormatArgument(CStringView text) : m_value(text) {}
    CFormatArgument(const CString& text) : m_value(CStringView(text)) {}
    CFormatArgument(LPCWSTR text) : m_value(ViewOf(text)) {}
    CFormatArgument(const void* pointer) : m_value(reinterpret_cast<std::intptr_t>(pointer)) {}
    CFormatArgument(const char*) = delete;

    const Value& Get() const { return m_value; }

private:
    Value m_value;
};

void AppendFormatList(CString& out, CStringView format, std::span<const CFormatArgument> arguments);

template <class... Arguments>
void AppendFormat(CString& out, CStringView format, const Arguments&... arguments)
{
    const std::array<CFormatArgument, sizeof...(Arguments)> list{CFormatArgument(arguments)...};
    AppendFormatList(out, format, list);
}

template <class... Arguments>
CString Format(CStringView format, const Arguments&... arguments)
{
    CString out;
    AppendFormat(out, format, arguments...);
    return out;
}
