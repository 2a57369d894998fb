#include "engine/host/preview_writer.h"

#include "api/preview_file.h"
#include "components/metafile/emf_recorder.h"
#include "platform/errors.h"
#include "platform/little_endian.h"
#include "platform/paths.h"

namespace
{
CByteArray BlankPage(const CPropertyEntry& page)
{
    // "Standard Properties/Rect" is in 1/100 mm, as a metafile's frame is.
    const CRect rect = page.GetRect(u"Standard Properties/Rect").value_or(CRect{0, 0, 21000, 29700});
    return CEmfRecorder(std::max<std::int32_t>(rect.Width(), 1), std::max<std::int32_t>(rect.Height(), 1)).Finish();
}
} // namespace

CPreviewWriter::CPreviewWriter(CStringView path)
    : m_sPath(path), m_file(ToNativePath(path), std::ios::binary | std::ios::trunc)
{
    m_file.write(PreviewFile::kSignature.data(), std::streamsize(PreviewFile::kSignature.size()));
    if (!m_file)
        throw CFileException(GetLastSystemError(), m_sPath);
}

void CPreviewWriter::AddPage(const CReportFile& report, const CPropertyEntry& page)
{
    const CStringView metafile = page.GetText(u"Engine/Metafile");
    const CByteArray bytes = metafile.empty() ? BlankPage(page) : ReadWholeFile(report.ResolveFile(metafile));
    std::uint8_t length[8];
    WriteLittleEndian(std::span(length), 0, std::uint64_t(bytes.size()));
    m_file.write(reinterpret_cast<const char*>(length), sizeof length);
    m_file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!m_file)
        throw CFileException(GetLastSystemError(), m_sPath);
}

void CPreviewWriter::Close()
{
    m_file.close();
    if (!m_file)
        throw CFileException(GetLastSystemError(), m_sPath);
}
