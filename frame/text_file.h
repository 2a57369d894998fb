#pragma once

#include "platform/archive.h"
#include "platform/encoding.h"

#include <optional>

/// A text file in UTF-16LE or in a code page, read by lines or written. Line ends are never translated.
/// Failures throw CFileException; a written file is complete when Close has returned.
class CStdioFileEx
{
public:
    enum class Mode
    {
        Read, ///< UTF-16 when the file begins with its byte-order mark
        Write,
        WriteUnicode
    };

    CStdioFileEx(CStringView path, Mode mode);

    void SetCodePage(int codePage) { m_nCodePage = codePage; }
    void SetWriteBOM(bool write) { m_bWriteBOM = write; }

    /// The next line without its line end, cut at a NUL. False, with an empty line, at the end of the file.
    bool ReadString(CString& line);

    void WriteString(CStringView text);
    void Close();

private:
    std::string_view GetByteOrderMark() const;
    bool FillBuffer();
    std::optional<std::string> ReadLineBytes();

    std::optional<CFile> m_input;
    std::optional<CArchive> m_output;
    bool m_bUnicode = false;
    int m_nCodePage = CP_ACP;
    bool m_bWriteBOM = true;
    bool m_bAtStart = true;
    std::string m_buffer;
    std::size_t m_nBufferPosition = 0;
};
