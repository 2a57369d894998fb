// The basics of COM: status codes, interface identity, counted references.
//
// The order of an interface's virtual functions is its binary layout. No interface has a virtual destructor.
#pragma once

#include "platform/types.h"

#include <array>
#include <atomic>
#include <memory>
#include <utility>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr auto E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr auto E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr auto E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr auto E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr auto E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr auto E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr auto CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr auto CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT ERROR_CANCELLED = 1223;

constexpr bool SUCCEEDED(HRESULT status)
{
    return status >= 0;
}
constexpr bool FAILED(HRESULT status)
{
    return status < 0;
}

/// Runs the body of an interface method, which no exception may leave.
template <class Body>
HRESULT GuardCall(Body&& body) noexcept
{
    try
    {
        return body();
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (const std::exception&)
    {
        return E_FAIL;
    }
}

struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2, Data3;
    std::array<std::uint8_t, 8> Data4;

    bool operator==(const GUID&) const = default;
};

struct IUnknown
{
    static constexpr GUID IID{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT QueryInterface(const GUID& id, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown
{
    static constexpr GUID IID{1, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& id, void** object) = 0;
    virtual HRESULT LockServer(int lock) = 0;
};

/// One counted reference.
template <class Interface>
class CComPtr
{
public:
    CComPtr() = default;
    CComPtr(Interface* object) : m_pObject(object)
    {
        if (m_pObject)
            m_pObject->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_pObject) {}
    CComPtr(CComPtr&& other) noexcept : m_pObject(other.Detach()) {}
    template <class Derived>
    CComPtr(const CComPtr<Derived>& other) : CComPtr(other.Get())
    {
    }
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }
    ~CComPtr()
    {
        if (m_pObject)
            m_pObject->Release();
    }

    /// Empty when there is no object or it lacks the interface.
    static CComPtr Query(IUnknown* object)
    {
        CComPtr result;
        if (object)
            object->QueryInterface(Interface::IID, result.ReceiveUntyped());
        return result;
    }

    // The analyser cannot follow an atomic count and takes every Release for the last one.
    Interface* Get() const { return m_pObject; } // NOLINT(clang-analyzer-cplusplus.NewDelete)
    Interface* operator->() const { return m_pObject; }
    Interface& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

    /// For an out parameter: the reference written there becomes this pointer's.
    Interface** Receive()
    {
        *this = {};
        return &m_pObject;
    }
    void** ReceiveUntyped() { return reinterpret_cast<void**>(Receive()); }

    /// Hands the reference to the caller.
    Interface* Detach() { return std::exchange(m_pObject, nullptr); }

private:
    Interface* m_pObject = nullptr;
};

/// The counted half of IUnknown: an interlocked count, and the object deletes itself when the last reference goes.
/// Made by MakeCom.
template <class Interface>
class CComCounted : public Interface
{
public:
    CComCounted() = default;
    CComCounted(const CComCounted&) = delete;
    CComCounted& operator=(const CComCounted&) = delete;
    virtual ~CComCounted() = default;

    ULONG AddRef() override { return m_nReferences.fetch_add(1, std::memory_order_relaxed) + 1; }

    // Not inline: the compiler cannot follow the count and would warn of a use after the deletion.
    [[gnu::noinline]] ULONG Release() override
    {
        const ULONG left = m_nReferences.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_nReferences = 0;
};

/// IUnknown for an object with one interface, which also answers for the interfaces it extends.
template <class Interface, class... Extended>
class CComObject : public CComCounted<Interface>
{
public:
    HRESULT QueryInterface(const GUID& id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id != IUnknown::IID && id != Interface::IID && ((id != Extended::IID) && ...))
            return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        this->AddRef();
        return S_OK;
    }
};

template <class Object, class... Arguments>
CComPtr<Object> MakeCom(Arguments&&... arguments)
{
    return std::make_unique<Object>(std::forward<Arguments>(arguments)...).release();
}
