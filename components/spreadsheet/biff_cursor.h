// One BIFF8 record and a cursor over its fields, for the reader and its formulas. Reading beyond a record gives
// the book up with a reason that names the record.
#pragma once

#include "components/spreadsheet/book_codecs.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <cstring>

[[noreturn]] inline void GiveUpBiff(std::string reason)
{
    throw CUnreadableBook{std::move(reason)};
}

/// One record, its CONTINUE records appended; `breaks` are where each of them began.
struct CRecord
{
    std::uint16_t type = 0;
    std::size_t offset = 0; ///< in the workbook stream
    CByteArray data;
    std::vector<std::size_t> breaks;
};

inline std::string Place(const CRecord& record)
{
    return AsciiFormat("record 0x%04X at offset %zu", record.type, record.offset);
}

/// Reads the fields of one record; reading beyond it gives the book up.
class CCursor
{
public:
    explicit CCursor(const CRecord& record, std::size_t offset = 0) : m_record(record), m_nOffset(offset) {}

    template <class Value>
    Value Read()
    {
        Need(sizeof(Value));
        const Value value = ReadLittleEndian<Value>(m_record.data, m_nOffset);
        m_nOffset += sizeof(Value);
        return value;
    }
    double Double()
    {
        const auto bits = Read<std::uint64_t>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void Skip(std::size_t count)
    {
        Need(count);
        m_nOffset += count;
    }
    std::size_t Left() const { return m_record.data.size() - m_nOffset; }
    std::size_t Offset() const { return m_nOffset; }

    /// A string whose characters may go on in the next CONTINUE record, which then begins with its own flags.
    CString Text(std::size_t count, bool isWide)
    {
        CString text;
        text.reserve(std::min<std::size_t>(count, Left()));
        for (std::size_t index = 0; index < count; ++index)
        {
            if (std::binary_search(m_record.breaks.begin(), m_record.breaks.end(), m_nOffset))
                isWide = (Read<std::uint8_t>() & 1) != 0;
            text.push_back(isWide ? Read<std::uint16_t>() : static_cast<char16_t>(Read<std::uint8_t>()));
        }
        return text;
    }

    /// The string forms of BIFF8: a count of one byte or two, flags, and what rich and phonetic text add. A string
    /// that is its record's last field may be cut where the record ends: some writers count a character too many.
    CString UnicodeString(bool longCount, bool mayBeCut = false)
    {
        std::size_t count = longCount ? Read<std::uint16_t>() : Read<std::uint8_t>();
        const auto flags = Read<std::uint8_t>();
        const std::size_t runs = (flags & 0x08) != 0 ? Read<std::uint16_t>() : 0;
        const std::size_t extension = (flags & 0x04) != 0 ? Read<std::uint32_t>() : 0;
        if (mayBeCut && m_record.breaks.empty())
            count = std::min(count, Left() / ((flags & 1) != 0 ? 2 : 1));
        CString text = Text(count, (flags & 1) != 0);
        Skip(std::min(Left(), 4 * runs + extension));
        return text;
    }

private:
    void Need(std::size_t count) const
    {
        if (m_nOffset + count > m_record.data.size())
            GiveUpBiff(Place(m_record) + " ends before its fields do");
    }

    const CRecord& m_record;
    std::size_t m_nOffset;
};
