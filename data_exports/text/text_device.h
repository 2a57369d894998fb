// The engine's text device as the layout path sees it: it lays a page picture out in characters and writes the
// page into a file of its own.
#pragma once

#include "platform/metafile_handle.h"
#include "platform/stream.h"

#include <functional>

/// One job on the device. The exporter opens it before anything else and closes it when the export ends.
class CTextDevice
{
public:
    virtual ~CTextDevice() = default;

    /// Closes a job that is still open, then opens a new one.
    virtual void Open(HWND owner, int language) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    /// "TTY.Destination", "TTY.Emulation", "TTY.DefaultFilename".
    virtual void SetOption(CStringView key, CStringView value) = 0;

    /// 0 when the page was written; the device keeps in the stream which file that was. Otherwise its failure code.
    virtual int RenderPage(HENHMETAFILE page, IStream& stream) = 0;

    /// 0 and the full name of the file written for the page in that stream, or the device's failure code.
    virtual int GetFileName(IStream& stream, CString& fileName) = 0;
};

/// Makes a device for an exporter; empty where the engine has none.
using CTextDeviceFactory = std::function<std::unique_ptr<CTextDevice>()>;
