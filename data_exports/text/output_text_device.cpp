/*
 * Adapts the output module's job functions to the CTextDevice interface. One owning pointer holds
 * the job for all methods, so Open has to come before options are set or pages rendered.
 */
#include "data_exports/text/output_text_device.h"

#include "api/text_device.h"

namespace
{
// Counts characters, not bytes: the buffer takes 64 KB and is therefore allocated on the heap.
constexpr std::uint32_t kFileNameCapacity = 32 * 1024;

class COutputTextDevice final : public CTextDevice
{
public:
    void Open(HWND owner, int language) override { m_job.reset(OutTextJobOpen(owner, language, u"TTY")); }
    void Close() override { m_job.reset(); }
    bool IsOpen() const override { return m_job != nullptr; }

    void SetOption(CStringView key, CStringView value) override
    {
        OutTextJobSetOption(m_job.get(), CString(key).c_str(), CString(value).c_str());
    }

    int RenderPage(HENHMETAFILE page, IStream& stream) override
    {
        return OutTextJobRenderPage(m_job.get(), page, &stream);
    }

    int GetFileName(IStream& stream, CString& fileName) override
    {
        std::vector<char16_t> buffer(kFileNameCapacity);
        const int result = OutTextJobGetFileName(m_job.get(), &stream, buffer.data(), kFileNameCapacity);
        // On failure the name is emptied, so the caller never sees a stale one next to an error
        // code.
        fileName = result == 0 ? CString(buffer.data()) : CString();
        return result;
    }

private:
    // The deleter is not called for a null pointer, so Close may be repeated, and destruction
    // closes a job left open.
    std::unique_ptr<CTextJob, decltype(&OutTextJobClose)> m_job{nullptr, OutTextJobClose};
};
} // namespace

std::unique_ptr<CTextDevice> MakeOutputTextDevice()
{
    return std::make_unique<COutputTextDevice>();
}
