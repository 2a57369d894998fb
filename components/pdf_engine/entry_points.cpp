// The module's functions. Jobs are numbers, so that a wrong one is an error rather than a crash; nothing thrown
// inside leaves a function.
#include "api/pdf_engine.h"
#include "components/pdf_engine/pdf_job.h"
#include "platform/debug_output.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <cerrno>
#include <map>
#include <memory>

namespace
{
constexpr std::int32_t kNoJob = -1;
constexpr std::int32_t kFailed = -1;

std::map<std::int32_t, std::unique_ptr<CPdfJob>>& Jobs()
{
    static std::map<std::int32_t, std::unique_ptr<CPdfJob>> jobs;
    return jobs;
}

CPdfJob* FindJob(std::int32_t job)
{
    const auto found = Jobs().find(job);
    return found == Jobs().end() ? nullptr : found->second.get();
}

/// The body's answer, or kFailed for an unknown job or anything thrown, whose message goes to the debug output.
template <class Body>
std::int32_t OnJob(std::int32_t job, Body body)
{
    try
    {
        CPdfJob* found = FindJob(job);
        return found ? body(*found) : kFailed;
    }
    catch (const std::exception& failure)
    {
        OutputDebugString(Concat({u"PDF engine: ", GetErrorMessage(failure)}));
        // The caller can still tell the user why a file could not be written: the system's code is left behind.
        if (const auto* file = dynamic_cast<const CFileException*>(&failure))
            errno = file->GetSystemError();
        return kFailed;
    }
}
} // namespace

extern "C"
{
    std::int32_t PdfCreateJob()
    {
        try
        {
            static std::int32_t lastJob = 0;
            const std::int32_t job = lastJob == INT32_MAX ? (lastJob = 1) : ++lastJob;
            Jobs()[job] = std::make_unique<CPdfJob>();
            return job;
        }
        catch (const std::exception&)
        {
            return kNoJob;
        }
    }

    void PdfFreeJob(std::int32_t job)
    {
        Jobs().erase(job);
    }

    std::int32_t PdfSetOption(std::int32_t job, LPCWSTR key, LPCWSTR value)
    {
        return OnJob(job, [&](CPdfJob& document) { return document.SetOption(ViewOf(key), ViewOf(value)) ? 0 : 1; });
    }

    std::int32_t PdfOpen(std::int32_t job, LPCWSTR fileName)
    {
        return OnJob(job,
                     [&](CPdfJob& document)
                     {
                         document.Open(ViewOf(fileName));
                         return 0;
                     });
    }

    std::int32_t PdfFinish(std::int32_t job)
    {
        return OnJob(job,
                     [&](CPdfJob& document)
                     {
                         document.Finish();
                         return 0;
                     });
    }

    std::int32_t PdfAddPage(std::int32_t job, HENHMETAFILE page)
    {
        return OnJob(job,
                     [&](CPdfJob& document)
                     {
                         if (!page)
                             return kFailed;
                         document.AddPage(*page);
                         return 0;
                     });
    }

    /// The module's remaining names lead here: it offers nothing through them.
    std::int32_t PdfNotOffered()
    {
        return kFailed;
    }
}
