// The debug channel, which indents its lines and passes them to the system's debug output, and temporary files.
#include "api/host_module.h"

#include "api/engine_interfaces.h"
#include "platform/debug_output.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace
{
class CDebugChannel final : public CComObject<IRvXDebugChannel>
{
public:
    HRESULT QueryChannel(std::int32_t, std::int32_t) override { return S_OK; }

    HRESULT WriteLine(std::int32_t, std::int32_t, std::int32_t indentStep, LPCWSTR text) override
    {
        // Some operations trace no closing line, so the depth has a bound.
        constexpr std::size_t kDeepest = 32;
        // Each thread has its own depth, so traces running side by side do not shift each other.
        thread_local std::size_t depth = 0;
        // Stepping back comes before the indent is taken and stepping in comes after, which puts a
        // closing line level with its opening one: 0 spaces, 2 for the lines between, then 0
        // again.
        if (indentStep < 0 && depth > 0)
            --depth;
        const std::size_t indent = 2 * depth;
        if (indentStep > 0 && depth < kDeepest)
            ++depth;
        return GuardCall(
            [&]
            {
                OutputDebugString(CString(indent, u' ').append(ViewOf(text)));
                return S_OK;
            });
    }
};
} // namespace

HRESULT HostGetService(std::int32_t service, std::int32_t, VARIANT* result)
{
    if (service != kDebugChannelService || !result)
        return E_INVALIDARG;
    return GuardCall(
        [&]
        {
            // Releases what the variant held, so the caller must pass an initialised one. The type
            // is set last, once the pointer is there, and the caller owns the reference.
            VariantClear(result);
            result->punkVal = MakeCom<CDebugChannel>().Detach();
            result->vt = VT_UNKNOWN;
            return S_OK;
        });
}

void HostDebugOutput(std::int32_t, LPCWSTR text)
{
    OutputDebugString(ViewOf(text));
}

std::int32_t HostGetTempFileName(LPCWSTR prefix, LPCWSTR extension, char16_t* buffer, std::uint32_t capacity, void*)
{
    const CString path = CreateUniqueFile(GetFullPathName(GetTempDirectory()), ViewOf(extension), ViewOf(prefix));
    if (!path.empty() && CopyToBuffer(path, buffer, capacity))
        return 0;
    // Also reached when the path does not fit the buffer. The caller never learns the name then,
    // so the file made above is removed.
    DeleteFile(path);
    CopyToBuffer({}, buffer, capacity);
    return -1;
}
