// VXUT23, the engine's utility module: property lists, ZIP packing and bookkeeping.
#pragma once

#include "platform/com.h"

using HPROPLIST = struct CUtilPropertyList*;
using HPROPNODE = const struct CPropertyEntry*; ///< null is no node
using HZIPARCHIVE = struct CUtilZipArchive*;
using HMODULENAME = const void*;

/// `child` is null for a plain value. The walk goes on while the callback answers 1.
using PropEnumCallback = std::int32_t(HPROPLIST list, LPCWSTR name, LPCWSTR value, HPROPNODE child, void* context);

constexpr std::int32_t kPropertyNotFound = -6;

constexpr std::int32_t kEnhMetaFileObject = 13;
enum class HandleEvent : std::int32_t
{
    Created = 1,
    AboutToBeDeleted = 2
};

extern "C"
{
    /// Opens the description behind the object that the engine passes with a job or a page.
    HPROPLIST UtilPropOpenHost(IUnknown* host);
    std::int32_t UtilPropGetRoot(HPROPLIST list);
    void UtilPropClose(HPROPLIST list);

    /// Keys are "/"-separated paths; no path is the parent itself. In mode 0 a null parent is the root.
    HPROPNODE UtilPropFind(HPROPLIST list, HPROPNODE parent, LPCWSTR path, std::int32_t mode);

    /// As UtilPropFind in mode 0, in any letter case.
    HPROPNODE UtilPropLookup(HPROPLIST list, HPROPNODE parent, LPCWSTR path);

    /// The value is the stored one, or the fallback with the answer kPropertyNotFound.
    std::int32_t UtilPropGetInt(HPROPLIST list, HPROPNODE node, LPCWSTR key, std::int32_t* value,
                                std::int32_t fallback);
    std::int32_t UtilPropGetBool(HPROPLIST list, HPROPNODE node, LPCWSTR key, std::int32_t* value,
                                 std::int32_t fallback);
    std::int32_t UtilPropGetColor(HPROPLIST list, HPROPNODE node, LPCWSTR key, COLORREF* value, COLORREF fallback);
    std::int32_t UtilPropGetRect(HPROPLIST list, HPROPNODE node, LPCWSTR key, RECT* value, const RECT* fallback);
    std::int32_t UtilPropGetPoint(HPROPLIST list, HPROPNODE node, LPCWSTR key, POINT* value, const POINT* fallback);

    /// Without the terminator; negative when the key is missing and there is no fallback.
    std::int32_t UtilPropGetStringLength(HPROPLIST list, HPROPNODE node, LPCWSTR key, LPCWSTR fallback);
    std::int32_t UtilPropGetString(HPROPLIST list, HPROPNODE node, LPCWSTR key, char16_t* buffer,
                                   std::uint32_t capacity, LPCWSTR fallback);

    std::int32_t UtilPropEnum(HPROPLIST list, HPROPNODE node, PropEnumCallback* callback, void* context);
    std::int32_t UtilPropDump(HPROPLIST list, LPCWSTR fileName, std::int32_t reserved);

    /// The archive appears on disk when it is closed, and only if every step succeeded. Negative answers are failures.
    HZIPARCHIVE UtilZIPOpen(LPCWSTR archivePath, std::int32_t reserved);
    std::int32_t UtilZIPAppend(HZIPARCHIVE archive, LPCWSTR filePath, std::int32_t reserved, LPCWSTR nameInArchive);
    std::int32_t UtilZIPClose(HZIPARCHIVE handle);

    void UtilRegisterModuleFile(LPCWSTR path);
    void UtilUnregisterModuleFile(LPCWSTR path);
    HMODULENAME UtilRegisterModule(LPCWSTR name, std::int32_t reserved);
    void UtilReleaseModule(HMODULENAME module);

    void UtilTrackHandle(std::int32_t objectType, HandleEvent event, const void* handle);

    /// Between Begin and End, Release deletes a temporary file that its user has done with.
    void UtilTempFilesBegin();
    void UtilTempFileRelease(LPCWSTR path);
    void UtilTempFilesEnd();

    void UtilWarning(LPCWSTR text);
}
