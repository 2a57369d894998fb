#pragma once

#include "platform/files.h"

/// A new file with a buffer in front. Every operation throws CFileException when the file cannot be written.
///
/// Close finishes the file. An archive that is destroyed unclosed keeps what was written to it, as far as it can.
class CArchive
{
public:
    explicit CArchive(CStringView path, CFile::Mode mode = CFile::Mode::Create) : m_file(path, mode) {}
    ~CArchive();

    void Write(CByteView bytes);
    void Write(std::string_view bytes) { Write(AsBytes(bytes)); }
    void Close();

    const CString& GetFilePath() const { return m_file.GetFilePath(); }

    friend void WriteUTF8(CArchive& archive, CStringView text);

private:
    static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

    void Flush();

    CFile m_file;
    std::string m_buffer;
};

/// Writes the text as UTF-8, without a terminator.
void WriteUTF8(CArchive& archive, CStringView text);
