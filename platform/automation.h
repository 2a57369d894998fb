// The automation types that cross the module's edge, and owners for them.
#pragma once

#include "platform/com.h"

/// Terminated UTF-16 text with its length in bytes stored in front of it. Null is the empty text.
using BSTR = char16_t*;

/// Null when memory runs out.
BSTR SysAllocString(CStringView text);
void SysFreeString(BSTR text);
CStringView ViewOfBstr(const char16_t* text);

/// Replaces the text of an in/out parameter.
HRESULT SysReAllocString(BSTR* target, CStringView text);

class CComBSTR
{
public:
    explicit CComBSTR(CStringView text = {});
    CComBSTR(const CComBSTR&) = delete;
    CComBSTR& operator=(const CComBSTR&) = delete;
    ~CComBSTR() { SysFreeString(m_pText); }

    BSTR Get() const { return m_pText; }
    BSTR* InOut() { return &m_pText; }
    CString ToString() const { return CString(ViewOfBstr(m_pText)); }

private:
    BSTR m_pText;
};

using VARTYPE = std::uint16_t;
constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_ARRAY = 0x2000;

/// A one-dimensional array of BSTR or of 32-bit integers.
struct SAFEARRAY
{
    std::uint16_t cDims, fFeatures;
    std::uint32_t cbElements, cLocks;
    void* pvData;
    std::uint32_t cElements;
    std::int32_t lLbound;
};

/// With lower bound 0; null when memory runs out.
SAFEARRAY* SafeArrayFromStrings(const CStringList& strings);
void SafeArrayDestroy(SAFEARRAY* array);

/// Empty for no array and for one of the other type.
CStringList SafeArrayToStrings(const SAFEARRAY* array);

struct VARIANT
{
    VARTYPE vt = VT_EMPTY;
    std::uint16_t reserved[3] = {};
    union
    {
        void* record[2] = {};
        std::int32_t lVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        SAFEARRAY* parray;
    };
};
static_assert(sizeof(VARIANT) == 24);

/// Frees what the variant holds and leaves it empty.
void VariantClear(VARIANT* variant);

struct CComVariant : VARIANT
{
    CComVariant() = default;
    explicit CComVariant(std::int32_t number);
    explicit CComVariant(CStringView text);
    CComVariant(const CComVariant&) = delete;
    CComVariant& operator=(const CComVariant&) = delete;
    ~CComVariant() { VariantClear(this); }
};
