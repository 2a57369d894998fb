/*
 * Acts as a signing product that is fed with pairs of key and value: each pair is kept as text in
 * a map, and running the job looks up the input and output paths there. Initializing empties the
 * map, so a job does not see paths from an earlier session.
 */
#include "api/signature_products.h"
#include "platform/encoding.h"
#include "tests/frame/signature_products/recorder.h"

#include <cstdio>
#include <map>

namespace
{
constexpr std::uint32_t kSuccess = 0x21000001, kWarning = 0x21000002, kFailure = 0xA0000002;

std::map<std::uint32_t, std::string> g_data;

std::string Describe(const VARIANT& value)
{
    if (value.vt == VT_BSTR)
        return ToUtf8(value.bstrVal);
    // "0x", eight hex digits and the terminator need 11 bytes, so 16 suffice.
    char number[16];
    std::snprintf(number, sizeof number, "0x%x", static_cast<unsigned>(value.lVal));
    return number;
}

// A failure wins over a warning when both prefixes match.
void Answer(const std::string& call, std::uint32_t* status)
{
    *status = Record(call) ? kFailure : Matches("RAVORA_SIGNING_WARN", call) ? kWarning : kSuccess;
}
} // namespace

std::uint32_t OLSC_InitializeAPI()
{
    g_data.clear();
    return Record("OLSC_InitializeAPI()") ? kFailure : kSuccess;
}

void OLSC_ReleaseAPI()
{
    Record("OLSC_ReleaseAPI()");
}

void OLSC_SetJob(VARIANT job, std::int32_t, std::uint32_t* status)
{
    Answer("OLSC_SetJob(" + Describe(job) + ")", status);
}

void OLSC_CloseJob(std::int32_t, std::uint32_t* status)
{
    Answer("OLSC_CloseJob()", status);
}

void OLSC_SetData(VARIANT key, VARIANT value, std::int32_t, std::uint32_t* status)
{
    g_data[static_cast<std::uint32_t>(key.lVal)] = Describe(value);
    Answer("OLSC_SetData(" + Describe(key) + ", " + Describe(value) + ")", status);
}

void OLSC_GetData()
{
    Record("OLSC_GetData()");
}

#ifndef RAVORA_INCOMPLETE_PRODUCT
void OLSC_DoJob(VARIANT, std::int32_t, std::uint32_t* status)
{
    constexpr std::uint32_t kInputFile = 0x80001030, kOutputFile = 0x80001040;
    Answer("OLSC_DoJob()", status);
    // A warning still writes the file, so a caller that treats it as a failure finds the output on
    // disk all the same.
    if (*status != kFailure)
        WriteSigned(g_data[kInputFile], g_data[kOutputFile], "pkcs7");
}
#endif
