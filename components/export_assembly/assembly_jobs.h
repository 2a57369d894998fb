// The jobs of the export assembly: each writes one document or one presentation, addressed by its handle.
#pragma once

#include "components/export_assembly/docx_document.h"
#include "components/export_assembly/pptx_presentation.h"

#include <functional>

struct CAssemblyJob
{
    bool isTracing = false;
    std::unique_ptr<CDocxDocument> document;
    std::unique_ptr<CPptxPresentation> presentation;

    /// Once a call has failed, what is written is incomplete: the rest of the job only waits for its save to fail.
    bool hasFailed = false;
};

/// Handles count up from 1 and are never given twice in a process, so a closed job's handle finds nothing.
std::int32_t OpenJob(bool isTracing);
void CloseJob(std::int32_t handle);

/// Runs the call on an open job that has not failed, and answers its result; otherwise, or when it throws, the
/// fallback. A failure is kept in the job and reported to the system's debug output.
std::int32_t RunOnJob(std::int32_t handle, std::int32_t fallback,
                      const std::function<std::int32_t(CAssemblyJob&)>& call);

/// The number of doubles, as far as the count is believable.
std::span<const double> EdgesOf(std::int32_t count, const double* edges);
