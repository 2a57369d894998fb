#include "engine/host/preview_writer.h"

#include "api/preview_file.h"
#include "components/metafile/metafile_player.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/little_endian.h"
#include "platform/paths.h"

CPreviewWriter::CPreviewWriter(CStringView path)
    : m_sPath(path), m_file(ToNativePath(path), std::ios::binary | std::ios::trunc)
{
    m_file.write(PreviewFile::kSignature.data(), std::streamsize(PreviewFile::kSignature.size()));
    if (!m_file)
        throw CFileException(GetLastSystemError(), m_sPath);
}

void CPreviewWriter::AddPage(const CReportFile& report, const CPropertyEntry& page, CPainter& painter)
{
    const CStringView metafile = page.GetText(u"Engine/Metafile");
    CByteArray bytes;
    try
    {
        bytes = metafile.empty() ? painter.PaintPage(page) : ReadWholeFile(report.ResolveFile(metafile));
        // The conversion at the export's end can no longer name the page or its file: a picture that no page can
        // hold is refused now, as the kinds that fetch their pages refuse it.
        GetMetafileSize(bytes);
    }
    catch (const CException& failure)
    {
        report.Fail(metafile.empty() ? GetErrorMessage(failure)
                                     : Format(u"The file \"%s\": %s", metafile, GetErrorMessage(failure)));
    }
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
