/*
 * Builds an RTF document from pages that arrive one by one. The constructor writes the opening of
 * the file, AddPage puts each page's text into a temporary file, and Close writes the font and
 * colour tables, the info block and the page format before it copies the pages in behind them.
 * Close has to be called once, after the last page; the destructor only removes the temporary
 * files.
 */
#include "office_exports/rtf/rtf_document.h"

#include "api/utility_module.h"
#include "frame/engine_temp_file.h"
#include "office_exports/rtf/rtf_text.h"
#include "platform/encoding.h"
#include "platform/format.h"

#include <ctime>

CString CRTFSectionFormat::Write() const
{
    const std::pair<CStringView, std::int64_t> lengths[] = {
        {u"\\paperw", paper.x}, {u"\\paperh", paper.y}, {u"\\margl", margin.x},
        {u"\\margr", margin.x}, {u"\\margt", margin.y}, {u"\\margb", margin.y},
    };
    CString text;
    for (const auto& [keyword, length] : lengths)
    {
        if (length > 0)
            AppendFormat(text, u"%s%d", keyword, length);
    }
    return Concat({text, isLandscape ? u"\\landscape" : u"", uR"(\headery0\footery0\viewkind1\viewscale100)"});
}

CString CRTFSectionFormat::WriteBreak() const
{
    return Format(u"\n\r"
                  uR"(\sect\sbkpage\sectd%s\pgwsxn%d\pghsxn%d\marglsxn%d\margrsxn%d\margtsxn%d\margbsxn%d)",
                  isLandscape ? u"\\lndscpsxn" : u"", paper.x, paper.y, margin.x, margin.x, margin.y, margin.y);
}

CRTFDocument::CRTFDocument(CStringView path, int codePage, CStringView title, CStringView subject)
    : m_archive(path, CFile::Mode::Replace), m_nCodePage(codePage), m_sTitle(title), m_sSubject(subject)
{
    Write(Format(uR"({\rtf1\ansi%s\deff0)",
                 IsMultiByteCodePage(codePage) ? Format(u"\\ansicpg%d", codePage) : CString()));
    // Comes last: if the write above throws, the destructor does not run, and no begin is left
    // without its end.
    UtilTempFilesBegin();
}

CRTFDocument::~CRTFDocument()
{
    for (const CPageFile& page : m_pages)
        UtilTempFileRelease(page.path.c_str());
    UtilTempFilesEnd();
}

void CRTFDocument::Write(CStringView text)
{
    m_archive.Write(ToCodePage(text, m_nCodePage));
}

void CRTFDocument::SetPageFormat(const CRTFSectionFormat& format)
{
    // The first format with a paper size wins and describes the start of the document; later calls
    // change nothing.
    if (m_format.paper == CPoint())
        m_format = format;
}

void CRTFDocument::AddPage(CStringView text, const CRTFSectionFormat& format)
{
    if (text.empty())
        return;
    const std::string bytes = ToCodePage(text, m_nCodePage);
    CString path = CreateEngineTempFile(u"rtf");
    try
    {
        WriteWholeFile(path, {AsBytes(bytes)});
    }
    catch (const CException&)
    {
        // A page that goes missing would go unnoticed: the export fails instead.
        UtilTempFileRelease(path.c_str());
        throw;
    }
    m_pages.push_back({std::move(path), format, bytes.size()});
}

void CRTFDocument::Close()
{
    // The tables must stand before the text that refers to their entries, yet they are complete
    // only when every page is known, so the pages wait in temporary files until now.
    Write(m_numbering.fonts.Write());
    Write(m_numbering.colors.Write());
    WriteInfo();
    Write(m_format.Write());
    JoinPages();
    Write(u"}");
    m_archive.Close();
}

void CRTFDocument::WriteInfo()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Write(Format(uR"({\info{\title %s}{\subject %s}{\author }{\comment })", EncodeName(m_sTitle),
                 EncodeName(m_sSubject)));
    // tm_year counts from 1900 and tm_mon from 0: 100 and 0 are written as 2000 and 1.
    Write(Format(uR"({\creatim \yr%d\mo%d\dy%d\hr%d\min%d\sec%d}})", local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec));
}

void CRTFDocument::JoinPages()
{
    const CPageFile* previous = nullptr;
    for (const CPageFile& page : m_pages)
    {
        // Pages of one format need only a page break, a change of format a new section: portrait,
        // portrait, landscape gives nothing, a page break, then a section break.
        if (previous)
            Write(page.format == previous->format ? u"\n\r\\par\\pard\n\r\\page\\pard\\plain\n\r"
                                                  : page.format.WriteBreak());
        CopyPage(page);
        previous = &page;
    }
}

void CRTFDocument::CopyPage(const CPageFile& page)
{
    // Pages with large pictures are large: they are copied a piece at a time.
    constexpr std::size_t kChunkSize = 0x100000;
    CFile file(page.path, CFile::Mode::Read);
    // A page of 2.5 MiB is read as 1, 1 and 0.5 MiB, and the read that returns 0 ends the loop; a
    // page under 1 MiB gets a buffer of its own size.
    CByteArray chunk(std::min(kChunkSize, page.size));
    std::size_t copied = 0;
    for (std::size_t read; (read = file.Read(chunk.data(), chunk.size())) > 0; copied += read)
        m_archive.Write(CByteView(chunk).first(read));
    if (copied != page.size)
        throw CException(u"A page's temporary file was changed: " + page.path);
}
