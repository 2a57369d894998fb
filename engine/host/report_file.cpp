/*
 * Reads a report as a sequence of documents: the constructor takes the job, and each ReadPage
 * takes the next page. ReadDocument checks the shape of both, and m_nPage, which is 0 while the
 * job is read, tells Fail which place to name.
 */
#include "engine/host/report_file.h"

#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <filesystem>

// ReadDocument uses the path, the documents and the page number, so m_pJob must remain declared
// after them.
CReportFile::CReportFile(CStringView path) : m_sPath(path), m_documents(path), m_pJob(ReadDocument(u"Job"))
{
    if (!m_pJob)
        Fail(u"The file is empty.");
}

void CReportFile::Fail(CStringView complaint) const
{
    throw CException(
        Format(u"%s: %s: %s", m_sPath, m_nPage == 0 ? CString(u"job") : Format(u"page %d", m_nPage), complaint));
}

CComPtr<CPropertyTree> CReportFile::ReadDocument(CStringView rootName)
{
    CComPtr<CPropertyTree> document;
    try
    {
        document = m_documents.ReadNext();
    }
    catch (const CException& failure)
    {
        Fail(GetErrorMessage(failure));
    }
    if (!document)
        return {};
    const CPropertyEntry* only = document->GetRoot().firstChild;
    if (!only || only->next || !only->isList || only->name != rootName)
        Fail(Format(u"The document must hold one object, named \"%s\".", rootName));
    return document;
}

CComPtr<CPropertyTree> CReportFile::ReadPage()
{
    // Counted before reading, so that a page that cannot be parsed is named by its own number.
    ++m_nPage;
    CComPtr<CPropertyTree> page = ReadDocument(u"Page");
    if (page)
        CheckNamedFiles(page->GetRoot());
    return page;
}

/// A missing picture is an error also in a format that would never fetch it.
void CReportFile::CheckNamedFiles(const CPropertyEntry& list) const
{
    for (const CPropertyEntry* child = list.firstChild; child; child = child->next)
    {
        if (child->isList)
            CheckNamedFiles(*child);
        else if (list.isHidden && (child->name == u"Picture" || child->name == u"Metafile"))
            ResolveFile(child->value);
    }
}

CString CReportFile::ResolveFile(CStringView name) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::canonical(ToNativePath(GetFolderFromPath(GetFullPathName(m_sPath))), error);
    const fs::path file = fs::weakly_canonical(folder / ToNativePath(name), error);
    // Compares whole path components after links and ".." are resolved: for the folder /data/rep,
    // the file /data/report/a.png differs at the second name and is refused, although the text
    // begins alike.
    if (!error && std::ranges::mismatch(folder, file).in1 != folder.end())
        Fail(Format(u"The file \"%s\" lies outside the report's folder.", name));
    if (error || !fs::is_regular_file(file, error))
        Fail(Format(u"The file \"%s\" is missing.", name));
    return FromUtf8(file.string());
}
