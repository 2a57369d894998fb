/*
 * Spools entries as they are written, then has libzip assemble the archive. Streams opened side by
 * side append their slices, deflated or plain, to one spool file, and each entry remembers which
 * pieces are its own. Close of the archive replays those pieces through a libzip callback that
 * presents them as finished data, so every stream must be closed first.
 */
#include "components/open_xml/zip_writer.h"

#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"

#define ZLIB_CONST
#include <zip.h>
#include <zlib.h>

namespace
{
/// Office markup repeats itself so much that the slower levels gain little.
constexpr int kCompressionLevel = 2;
constexpr int kMemoryLevel = 8;
// zlib counts its input in a 32-bit uInt, so a longer view is cut up: 2.5 GiB goes in as 1, 1 and
// 0.5 GiB.
constexpr std::size_t kLargestSlice = 1 << 30;

CTemporaryFile CreateSpool(CStringView target)
{
    CString path = CreateUniqueFile(GetFolderFromPath(GetFullPathName(target)), u"tmp");
    if (path.empty())
        throw CFileException(GetLastSystemError(), target);
    return CTemporaryFile(std::move(path));
}

/// Feeds libzip one entry from the spool.
struct CSpoolSource
{
    CFile& spool;
    const CZipWriter::CEntry& entry;
    // The next byte to read. offsetInPiece stays below the length of its piece, and piece equals
    // the number of pieces at the end.
    std::size_t piece = 0, offsetInPiece = 0;

    // One call never crosses into the next piece; libzip asks again until it gets 0. With pieces
    // of 100 and 50 bytes and a capacity of 64, the calls return 64, 36, 50 and 0.
    zip_int64_t Read(void* buffer, std::size_t capacity)
    {
        if (piece == entry.pieces.size())
            return 0;
        const auto [offset, length] = entry.pieces[piece];
        const std::size_t count = std::min(capacity, length - offsetInPiece);
        spool.Seek(offset + offsetInPiece);
        if (spool.Read(buffer, count) != count)
            return -1;
        // Reaching the piece's end wraps the offset to 0, which moves on to the next piece. A
        // piece of length 0 would divide by zero here; Spool records none.
        offsetInPiece = (offsetInPiece + count) % length;
        piece += offsetInPiece == 0;
        return static_cast<zip_int64_t>(count);
    }

    // Size and checksum are those of the plain bytes, the compressed size that of the pieces.
    // Naming the method tells libzip that the data is already in that form.
    zip_int64_t Describe(zip_stat_t& status) const
    {
        zip_stat_init(&status);
        status.valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        status.size = entry.size;
        status.crc = entry.checksum;
        status.comp_method = entry.isCompressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
        status.comp_size = 0;
        for (const auto& [offset, length] : entry.pieces)
            status.comp_size += length;
        return sizeof status;
    }

    // libzip is C, so no exception may pass through it: a failed read becomes -1, and libzip then
    // asks for the reason with ZIP_SOURCE_ERROR.
    static zip_int64_t Serve(void* self, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept
    try
    {
        auto& source = *static_cast<CSpoolSource*>(self);
        switch (command)
        {
        case ZIP_SOURCE_OPEN:
            source.piece = source.offsetInPiece = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return source.Read(data, length);
        case ZIP_SOURCE_STAT:
            return source.Describe(*static_cast<zip_stat_t*>(data));
        case ZIP_SOURCE_ERROR:
        {
            const zip_error_t error{ZIP_ER_READ, EIO, nullptr};
            return zip_error_to_data(&error, data, length);
        }
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return 0;
        }
    }
    catch (const std::exception&)
    {
        return -1;
    }
};

// Once added, the handle belongs to the archive; until then it must be freed here. A name that is
// already in the archive makes zip_file_add fail.
bool AddEntry(zip_t* zip, CSpoolSource& source)
{
    zip_source_t* handle = zip_source_function(zip, CSpoolSource::Serve, &source);
    const zip_int64_t index = handle ? zip_file_add(zip, source.entry.name.c_str(), handle, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0)
    {
        zip_source_free(handle);
        return false;
    }
    // libzip deflates by default, so a stored entry has to ask for ZIP_CM_STORE.
    return source.entry.isCompressed ||
           zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
}
} // namespace

// m_entry may refer into the deque because emplace_back leaves references to its elements valid.
// Negative window bits give raw deflate data, without the zlib header that a ZIP entry must not
// have.
CZipWriter::CEntryStream::CEntryStream(CZipWriter& archive, std::string name, bool compress)
    : m_archive(archive), m_entry(archive.m_entries.emplace_back(CEntry{std::move(name), compress}))
{
    ++m_archive.m_nOpenEntries;
    if (!compress)
        return;
    m_pDeflater = std::make_unique<z_stream>();
    if (deflateInit2(m_pDeflater.get(), kCompressionLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
}

// Ends zlib's state but not the entry: a stream dropped without Close stays counted as open, and
// the archive then refuses to close.
CZipWriter::CEntryStream::~CEntryStream()
{
    if (m_pDeflater)
        deflateEnd(m_pDeflater.get());
}

void CZipWriter::CEntryStream::Write(CByteView bytes)
{
    while (!bytes.empty())
    {
        const CByteView slice = bytes.first(std::min(bytes.size(), kLargestSlice));
        m_entry.size += slice.size();
        m_entry.checksum = static_cast<std::uint32_t>(crc32_z(m_entry.checksum, slice.data(), slice.size()));
        m_pDeflater ? Deflate(slice, Z_NO_FLUSH) : m_archive.Spool(m_entry, slice);
        bytes = bytes.subspan(slice.size());
    }
}

// To be called once, after the last Write. If writing the tail throws, the entry stays counted as
// open.
void CZipWriter::CEntryStream::Close()
{
    if (m_pDeflater)
        Deflate({}, Z_FINISH);
    --m_archive.m_nOpenEntries;
}

void CZipWriter::CEntryStream::Deflate(CByteView bytes, int flush)
{
    z_stream& deflater = *m_pDeflater;
    deflater.next_in = bytes.data();
    deflater.avail_in = static_cast<uInt>(bytes.size());
    // A full output buffer may mean that more is waiting, so the loop runs until some room is
    // left.
    do
    {
        std::uint8_t output[64 * 1024];
        deflater.next_out = output;
        deflater.avail_out = sizeof output;
        deflate(&deflater, flush);
        m_archive.Spool(m_entry, {output, sizeof output - deflater.avail_out});
    } while (deflater.avail_out == 0);
}

CZipWriter::CZipWriter(CStringView path) : CZipWriter(path, CreateSpool(path)) {}

// The spool loses its name as soon as it is open, so nothing is left behind however the process ends.
CZipWriter::CZipWriter(CStringView path, const CTemporaryFile& spool)
    : m_sPath(path), m_spoolOutput(spool.GetPath(), CFile::Mode::Append),
      m_spoolInput(spool.GetPath(), CFile::Mode::Read)
{
}

// Offsets follow from the running size. If one entry writes 100 bytes, another 40 and the first
// 60, the first has pieces (0, 100) and (140, 60), the second (100, 40).
void CZipWriter::Spool(CEntry& entry, CByteView bytes)
{
    if (bytes.empty())
        return;
    try
    {
        m_spoolOutput.Write(bytes);
    }
    catch (const CFileException& failure)
    {
        // Remembered so that Close refuses even if the caller swallows this exception, which names
        // the target rather than the spool.
        m_bHasFailed = true;
        throw CFileException(failure.GetSystemError(), m_sPath);
    }
    entry.pieces.emplace_back(m_nSpoolSize, bytes.size());
    m_nSpoolSize += bytes.size();
}

void CZipWriter::Close(std::string_view firstEntry)
{
    const auto fail = [this](CStringView reason)
    { throw CException(Format(u"%s: %s", reason, FromUtf8(ToNativePath(m_sPath)))); };
    if (m_bHasFailed || m_nOpenEntries != 0)
        fail(u"A part of the file could not be written");
    m_spoolOutput.Close();

    // This moves entries within the deque, so no stream's m_entry may be used from here on.
    std::stable_partition(m_entries.begin(), m_entries.end(),
                          [&](const CEntry& entry) { return entry.name == firstEntry; });
    // libzip puts the finished archive in the target's place, and that would replace even a file that its owner has
    // made read-only: the target must take writing as it is.
    if (FileExists(m_sPath))
        CFile(m_sPath, CFile::Mode::Append).Close();
    // libzip keeps pointers to the sources and reads them only in zip_close; a deque never moves
    // them as it grows.
    std::deque<CSpoolSource> sources;
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        zip_open(ToNativePath(m_sPath).c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr), zip_discard);
    if (!zip)
        fail(u"The file cannot be created");
    const auto add = [&](const CEntry& entry) {
        return AddEntry(zip.get(), sources.emplace_back(CSpoolSource{m_spoolInput, entry}));
    };
    // A failed zip_close leaves the archive to zip_discard; a successful one has freed it, hence
    // the release.
    if (!std::ranges::all_of(m_entries, add) || zip_close(zip.get()) != 0)
        fail(FromUtf8(zip_strerror(zip.get())));
    std::ignore = zip.release();
}
