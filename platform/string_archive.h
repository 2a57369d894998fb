#pragma once

#include "platform/errors.h"
#include "platform/stream.h"

/// A sequence of length-prefixed strings in a stream: the form in which options are saved.
///
/// Loading starts at the stream's start, storing at its end. Failures throw CException.
class CStringArchive
{
public:
    enum class Mode
    {
        Load,
        Store
    };

    CStringArchive(IStream& stream, Mode mode);

    bool IsStoring() const { return m_mode == Mode::Store; }

    /// The size of the whole stream in bytes when the archive was opened.
    std::uint64_t GetLength() const { return m_nLength; }

    CString ReadString();
    void WriteString(CStringView text);

private:
    CByteArray ReadBytes(std::uint64_t count, std::size_t unitSize = 1);
    template <class Number>
    Number ReadNumber();

    IStream& m_stream;
    Mode m_mode;
    std::uint64_t m_nLength = 0;
    std::uint64_t m_nPosition = 0;
};
