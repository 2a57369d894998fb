// ZIP packing. libzip writes a temporary file when the archive is closed and renames it: there is never half an
// archive.
#include "api/utility_module.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <map>
#include <zip.h>

struct CUtilZipArchive
{
    CString path;
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip;
    bool hasFailed = false;

    /// The file behind each name in the archive.
    std::map<CString, CString> sources = {};
};

namespace
{
enum ZipResult
{
    kDone = 0,
    kNotOpen = -1,
    kCannotAdd = -2,
    kCannotWrite = -3
};

bool AddFile(zip_t* zip, CStringView path, CStringView name)
{
    // The usual trade between size and time; libzip's own default is the slowest level.
    constexpr zip_uint32_t kCompressionLevel = 6;
    zip_source_t* source = FileExists(path) ? zip_source_file(zip, ToNativePath(path).c_str(), 0, -1) : nullptr;
    const zip_int64_t index = source ? zip_file_add(zip, ToUtf8(name).c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0)
        zip_source_free(source);
    return index >= 0 &&
           zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kCompressionLevel) == 0;
}

/// libzip writes no archive without entries; such a one is only its end record.
bool WriteEmptyArchive(CStringView path)
{
    constexpr std::uint8_t kEndRecord[22] = {'P', 'K', 5, 6};
    return GuardCall(
               [&]
               {
                   WriteWholeFile(path, {kEndRecord});
                   return S_OK;
               }) == S_OK;
}
} // namespace

HZIPARCHIVE UtilZIPOpen(LPCWSTR archivePath, std::int32_t)
{
    CUtilZipArchive archive{CString(ViewOf(archivePath)), {nullptr, zip_discard}};
    archive.zip.reset(zip_open(ToNativePath(archive.path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr));
    return archive.zip ? std::make_unique<CUtilZipArchive>(std::move(archive)).release() : nullptr;
}

std::int32_t UtilZIPAppend(HZIPARCHIVE archive, LPCWSTR filePath, std::int32_t, LPCWSTR nameInArchive)
{
    if (!archive)
        return kNotOpen;
    // The same file twice is packed once; another file under a name already taken would be lost, and fails.
    const auto [known, isNew] = archive->sources.try_emplace(CString(ViewOf(nameInArchive)), ViewOf(filePath));
    if (isNew)
        archive->hasFailed |= !AddFile(archive->zip.get(), ViewOf(filePath), ViewOf(nameInArchive));
    else
        archive->hasFailed |= !IsSameFile(known->second, ViewOf(filePath));
    return archive->hasFailed ? kCannotAdd : kDone;
}

std::int32_t UtilZIPClose(HZIPARCHIVE handle)
{
    const std::unique_ptr<CUtilZipArchive> archive(handle);
    if (!archive)
        return kNotOpen;
    if (archive->hasFailed)
        return kCannotAdd;
    if (zip_get_num_entries(archive->zip.get(), 0) == 0)
        return WriteEmptyArchive(archive->path) ? kDone : kCannotWrite;
    if (zip_close(archive->zip.get()) != 0)
        return kCannotWrite;
    std::ignore = archive->zip.release();
    return kDone;
}
