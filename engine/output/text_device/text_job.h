// What a job of the text device holds between its calls.
#pragma once

#include "api/text_device.h"

#include <map>

/// The options by key, with the defaults of a new job, and the file that each rendered page went to.
struct CTextJob
{
    std::map<CString, CString, std::less<>> options{{CString(TextDeviceKey::Emulation), u"ESC/P"},
                                                    {CString(TextDeviceKey::Destination), u"FILE:"},
                                                    {CString(TextDeviceKey::DefaultFilename), u"export.prn"},
                                                    {CString(TextDeviceKey::AdvanceAfterPrint), u"FormFeed"}};
    /// Pages are counted for each destination: a new one starts again with its first page.
    CString destination;
    int pagesWritten = 0;
    std::map<IStream*, CString> files;

    CString Get(CStringView key) const
    {
        const auto found = options.find(key);
        return found == options.end() ? CString() : found->second;
    }
};
