#include "platform/automation.h"

#include <cstdlib>
#include <cstring>

namespace
{
using LengthPrefix = std::uint32_t;
constexpr std::uint16_t FADF_BSTR = 0x100;

/// The elements lie behind the descriptor, in the same block.
SAFEARRAY* CreateArray(std::size_t count, std::uint32_t elementSize, std::uint16_t features)
{
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY) + count * elementSize));
    if (array)
        *array = {1, features, elementSize, 0, array + 1, static_cast<std::uint32_t>(count), 0};
    return array;
}

std::span<BSTR> StringsOf(const SAFEARRAY* array)
{
    if (!array || !(array->fFeatures & FADF_BSTR))
        return {};
    return {static_cast<BSTR*>(array->pvData), array->cElements};
}

BSTR AllocateOrThrow(CStringView text)
{
    BSTR copy = SysAllocString(text);
    if (!copy)
        throw std::bad_alloc();
    return copy;
}
} // namespace

BSTR SysAllocString(CStringView text)
{
    const std::size_t bytes = text.size() * sizeof(char16_t);
    if (bytes > std::numeric_limits<LengthPrefix>::max())
        return nullptr;
    auto* block = static_cast<LengthPrefix*>(std::malloc(sizeof(LengthPrefix) + bytes + sizeof(char16_t)));
    if (!block)
        return nullptr;
    *block = static_cast<LengthPrefix>(bytes);
    BSTR copy = reinterpret_cast<BSTR>(block + 1);
    copy[text.copy(copy, text.size())] = 0;
    return copy;
}

void SysFreeString(BSTR text)
{
    if (text)
        std::free(reinterpret_cast<LengthPrefix*>(text) - 1);
}

CStringView ViewOfBstr(const char16_t* text)
{
    return text ? CStringView(text, reinterpret_cast<const LengthPrefix*>(text)[-1] / sizeof(char16_t)) : CStringView();
}

HRESULT SysReAllocString(BSTR* target, CStringView text)
{
    if (!target)
        return E_POINTER;
    BSTR copy = SysAllocString(text);
    if (!copy)
        return E_OUTOFMEMORY;
    SysFreeString(std::exchange(*target, copy));
    return S_OK;
}

CComBSTR::CComBSTR(CStringView text) : m_pText(AllocateOrThrow(text)) {}

SAFEARRAY* SafeArrayFromStrings(const CStringList& strings)
{
    SAFEARRAY* array = CreateArray(strings.size(), sizeof(BSTR), FADF_BSTR);
    const std::span<BSTR> elements = StringsOf(array);
    for (std::size_t index = 0; index < elements.size(); ++index)
    {
        if (FAILED(SysReAllocString(&elements[index], strings[index])))
        {
            SafeArrayDestroy(array);
            return nullptr;
        }
    }
    return array;
}

void SafeArrayDestroy(SAFEARRAY* array)
{
    std::ranges::for_each(StringsOf(array), SysFreeString);
    std::free(array);
}

CStringList SafeArrayToStrings(const SAFEARRAY* array)
{
    CStringList strings;
    for (BSTR element : StringsOf(array))
        strings.emplace_back(ViewOfBstr(element));
    return strings;
}

void VariantClear(VARIANT* variant)
{
    if (variant->vt & VT_ARRAY)
        SafeArrayDestroy(variant->parray);
    else if (variant->vt == VT_BSTR)
        SysFreeString(variant->bstrVal);
    else if (variant->vt == VT_UNKNOWN && variant->punkVal)
        variant->punkVal->Release();
    *variant = {};
}

CComVariant::CComVariant(std::int32_t number)
{
    vt = VT_I4;
    lVal = number;
}

CComVariant::CComVariant(CStringView text)
{
    bstrVal = AllocateOrThrow(text);
    vt = VT_BSTR;
}
