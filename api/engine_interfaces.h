// The engine's objects that an exporter calls. The order of the operations is binding.
#pragma once

#include "api/exporter.h"

/// Serves the pictures that a description names by token. It is valid for one call of the engine.
struct IRvXStreamProvider : IUnknown
{
    static constexpr GUID IID{0x2A334AFE, 0xF009, 0x4858, {0x9A, 0x2D, 0x1D, 0x32, 0x4D, 0x73, 0x2D, 0x75}};

    virtual HRESULT OpenStream(BSTR token, IStream** stream) = 0;
    virtual HRESULT Reserved() { return E_NOTIMPL; }

    /// An empty name means that the engine holds the picture only as a stream.
    virtual HRESULT GetFileName(BSTR token, BSTR* fileName) = 0;
};

struct IRvXProgressSink : IUnknown
{
    virtual HRESULT OpenStep(std::int32_t share, std::int32_t* step) = 0;

    /// A negative answer asks the caller to stop.
    virtual HRESULT SetStepProgress(std::int32_t step, std::int32_t percent, std::int32_t reserved) = 0;
    virtual HRESULT ReportPageFile(std::int32_t reserved, std::int32_t pageNumber, LPCWSTR fileName) = 0;

    /// The result is complete; it is about to be mailed or opened.
    virtual HRESULT NotifyResultReady() = 0;
    virtual HRESULT ReportPagesDone(std::int32_t reserved, std::int32_t count) = 0;
};

struct IRvXDebugChannel : IUnknown
{
    /// 0 when the channel takes lines.
    virtual HRESULT QueryChannel(std::int32_t channel, std::int32_t reserved) = 0;

    /// An indent step of +1 indents the lines after this one; -1 ends that, this line included.
    virtual HRESULT WriteLine(std::int32_t channel, std::int32_t reserved, std::int32_t indentStep, LPCWSTR text) = 0;
};
