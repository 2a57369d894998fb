/*
 * Acts as a signing product that works in jobs: separate calls leave the input path, the output
 * path and the kind in globals, and processing the job then writes the signed file from them. The
 * state belongs to the process and not to the context or job passed in, so jobs must run one after
 * another, with the setters called before processing.
 */
#include "api/signature_products.h"
#include "tests/frame/signature_products/recorder.h"

namespace
{
int g_context, g_job;
std::string g_input, g_output;
int g_kind;

std::int32_t Answer(const std::string& call)
{
    return Record(call) ? 1 : 0;
}
} // namespace

// The context comes back even when an error is set, so a caller has to look at the error and not
// at the pointer.
void* dsServerAPIAcquireContext(const char* a, std::int32_t n, const char* b, const char* c, std::int32_t* error)
{
    *error =
        Answer(std::string("dsServerAPIAcquireContext(") + a + ", " + std::to_string(n) + ", " + b + ", " + c + ")");
    return &g_context;
}

void* dsServerAPIAcquireJobSpec(void*)
{
    return Answer("dsServerAPIAcquireJobSpec()") ? nullptr : &g_job;
}

std::int32_t dsServerAPIGetLastError(void*)
{
    return Answer("dsServerAPIGetLastError()");
}

std::int32_t dsServerAPISetInputFile(void*, std::int32_t, const char* path)
{
    g_input = path;
    return Answer("dsServerAPISetInputFile(" + g_input + ")");
}

std::int32_t dsServerAPISetOutputFile(void*, std::int32_t, const char* path)
{
    g_output = path;
    return Answer("dsServerAPISetOutputFile(" + g_output + ")");
}

std::int32_t dsServerAPISetSignatureParam(void*, std::int32_t one, std::int32_t kind, std::int32_t, std::int32_t,
                                          std::int32_t)
{
    g_kind = kind;
    return Answer("dsServerAPISetSignatureParam(" + std::to_string(one) + ", " + std::to_string(kind) + ")");
}

std::int32_t dsServerAPIProcessJob(void*)
{
    if (Answer("dsServerAPIProcessJob()"))
        return 1;
    // The kind becomes the visible mark of the file: kind 8 yields a first line of "signed kind
    // 8".
    WriteSigned(g_input, g_output, "kind " + std::to_string(g_kind));
    return 0;
}

void dsServerAPIResetInput(void*)
{
    Record("dsServerAPIResetInput()");
}

void dsServerAPIResetOutput(void*)
{
    Record("dsServerAPIResetOutput()");
}

void dsServerAPIFreeJobSpec(void*)
{
    Record("dsServerAPIFreeJobSpec()");
}

#ifndef RAVORA_INCOMPLETE_PRODUCT
void dsServerAPIFreeContext(void*)
{
    Record("dsServerAPIFreeContext()");
}
#endif
