#pragma once

#include "platform/files.h"

#include <deque>
#include <memory>

struct z_stream_s;

/// A ZIP archive whose entries are written as streams, several at a time, without being held in memory.
///
/// libzip takes its entries only when the archive is closed. Until then they are compressed as they come and kept
/// in a nameless file beside the target; Close has libzip copy them as they are. Failures throw CException, and
/// the target appears only when it is complete; a target that does not take writing, such as a file that its owner
/// has made read-only, stays as it is and Close fails.
class CZipWriter
{
public:
    struct CEntry
    {
        std::string name;
        bool isCompressed = true;
        std::uint64_t size = 0;
        std::uint32_t checksum = 0;
        std::vector<std::pair<std::uint64_t, std::size_t>> pieces = {}; ///< offsets and lengths in the spool
    };

    /// Writes one entry. It must be closed before its archive is.
    class CEntryStream
    {
    public:
        CEntryStream(CZipWriter& archive, std::string name, bool compress);
        ~CEntryStream();

        void Write(CByteView bytes);
        void Close();

    private:
        void Deflate(CByteView bytes, int flush);

        CZipWriter& m_archive;
        CEntry& m_entry;
        std::unique_ptr<z_stream_s> m_pDeflater;
    };

    explicit CZipWriter(CStringView path);

    /// Entries are stored in the order of their creation, but for the one of that name, which comes first.
    void Close(std::string_view firstEntry = {});

private:
    CZipWriter(CStringView path, const CTemporaryFile& spool);
    void Spool(CEntry& entry, CByteView bytes);

    CString m_sPath;
    CFile m_spoolOutput, m_spoolInput;
    std::uint64_t m_nSpoolSize = 0;
    std::deque<CEntry> m_entries;
    int m_nOpenEntries = 0;
    bool m_bHasFailed = false;
};
