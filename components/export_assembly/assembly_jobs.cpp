/*
 * Keeps the open export jobs in one process-wide map and passes each call to its job by handle.
 * OpenJob makes an entry, RunOnJob looks it up and lets no exception out, and CloseJob destroys it
 * with the writers it still owns. A failed job loses its writers at once but stays in the map, so
 * its later calls get their fallback.
 */
#include "components/export_assembly/assembly_jobs.h"

#include "platform/debug_output.h"
#include "platform/encoding.h"

#include <map>

namespace
{
/// More boundaries than any table has; a count beyond it is a damaged call.
constexpr std::int32_t kMostEdges = 1 << 16;

struct CJobTable
{
    std::map<std::int32_t, CAssemblyJob> jobs;
    std::int32_t lastHandle = 0;
};

CJobTable& Jobs()
{
    static CJobTable table;
    return table;
}
} // namespace

std::int32_t OpenJob(bool isTracing)
{
    CJobTable& table = Jobs();
    // Counting past the largest 32-bit value would overflow, so 0, which is never a handle, is the
    // answer then.
    if (table.lastHandle == std::numeric_limits<std::int32_t>::max())
        return 0;
    const std::int32_t handle = ++table.lastHandle;
    table.jobs[handle].isTracing = isTracing;
    return handle;
}

void CloseJob(std::int32_t handle)
{
    Jobs().jobs.erase(handle);
}

std::int32_t RunOnJob(std::int32_t handle, std::int32_t fallback,
                      const std::function<std::int32_t(CAssemblyJob&)>& call)
{
    const auto found = Jobs().jobs.find(handle);
    if (found == Jobs().jobs.end() || found->second.hasFailed)
        return fallback;
    CAssemblyJob& job = found->second;
    try
    {
        return call(job);
    }
    catch (const std::exception& failure)
    {
        job.hasFailed = true;
        job.document.reset();
        job.presentation.reset();
        OutputDebugString(u"Export assembly: " + FromUtf8(failure.what()));
    }
    catch (...)
    {
        job.hasFailed = true;
        job.document.reset();
        job.presentation.reset();
    }
    return fallback;
}

std::span<const double> EdgesOf(std::int32_t count, const double* edges)
{
    if (!edges || count <= 0 || count > kMostEdges)
        return {};
    // The span only views the caller's array, which must outlive it. 65,536 edges pass; 65,537
    // give an empty span.
    return {edges, static_cast<std::size_t>(count)};
}
