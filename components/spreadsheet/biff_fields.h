// The records' bytes as the BIFF8 writer puts them together.
#pragma once

#include "components/spreadsheet/biff_records.h"
#include "platform/little_endian.h"

#include <cstring>

/// A stream of records. Data beyond one record's size goes on in CONTINUE records.
class CRecordStream
{
public:
    void Add(std::uint16_t type, CByteView data)
    {
        std::size_t offset = 0;
        do
        {
            const std::size_t length = std::min(data.size() - offset, kMaxRecordData);
            AppendLittleEndian(m_bytes, offset == 0 ? type : BiffRecord::Continue);
            AppendLittleEndian(m_bytes, static_cast<std::uint16_t>(length));
            m_bytes.insert(m_bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset),
                           data.begin() + static_cast<std::ptrdiff_t>(offset + length));
            offset += length;
        } while (offset < data.size());
    }

    std::size_t Size() const { return m_bytes.size(); }
    CByteArray& Bytes() { return m_bytes; }

private:
    CByteArray m_bytes;
};

/// The fields of one record, little-endian.
class CFields
{
public:
    CFields& U8(std::uint32_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    CFields& U16(std::uint32_t value)
    {
        AppendLittleEndian(m_bytes, static_cast<std::uint16_t>(value));
        return *this;
    }
    CFields& U32(std::uint32_t value)
    {
        AppendLittleEndian(m_bytes, value);
        return *this;
    }
    CFields& Double(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendLittleEndian(m_bytes, bits);
        return *this;
    }
    CFields& Bytes(CByteView bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    /// UTF-16 characters behind a length of one byte or two, and a flags byte.
    CFields& Text(CStringView text, bool longLength)
    {
        if (longLength)
            U16(static_cast<std::uint32_t>(text.size()));
        else
            U8(static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), 255)));
        U8(1);
        for (const char16_t character : text.substr(0, longLength ? text.size() : 255))
            U16(character);
        return *this;
    }
    CByteView View() const { return m_bytes; }
    CByteArray& Data() { return m_bytes; }

private:
    CByteArray m_bytes;
};
