#include "platform/archive.h"

#include "platform/encoding.h"

CArchive::~CArchive()
{
    try
    {
        Flush();
    }
    catch (const std::exception&)
    {
        // Whoever wants to know calls Close.
    }
}

void CArchive::Write(CByteView bytes)
{
    m_buffer += AsChars(bytes);
    if (m_buffer.size() >= kBufferSize)
        Flush();
}

void CArchive::Close()
{
    Flush();
    m_file.Close();
}

void CArchive::Flush()
{
    // The buffer is empty even when the write fails, so that no byte goes out twice.
    std::string pending;
    pending.swap(m_buffer);
    m_file.Write(AsBytes(pending));
    pending.clear();
    pending.swap(m_buffer);
}

void WriteUTF8(CArchive& archive, CStringView text)
{
    AppendUtf8(archive.m_buffer, text);
    if (archive.m_buffer.size() >= CArchive::kBufferSize)
        archive.Flush();
}
