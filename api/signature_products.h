// The entry points of the four optional signature products, which are other makers'. Their texts are 8-bit.
#pragma once

#include "platform/automation.h"

#include <cstddef>

/// A signing engine of the e.siqia extended API; all zero is no engine.
struct CESiqiaEngine
{
    // The zero handle, null name and zeroed rest set by these defaults are what marks a value as
    // no engine.
    std::uint64_t handle = 0;
    const char* name = nullptr;
    std::uint8_t rest[24] = {};
};
// 8 bytes of handle, 8 of pointer and 24 of rest make 40. The structure crosses the library
// boundary as raw memory, so a changed member has to stop the build instead of shifting the
// fields.
static_assert(sizeof(CESiqiaEngine) == 40);

struct CESiqiaDescriptor
{
    const char* fileName = nullptr;
    std::int32_t nameLength = 0;
    std::int32_t firstCode = 0, secondCode = 0;
    std::int32_t zero = 0;
};
// One pointer and four 32-bit integers make 8 + 16 = 24. With 4-byte pointers the sum would be 20,
// so the header compiles for 64-bit targets only.
static_assert(sizeof(CESiqiaDescriptor) == 24);

struct CESiqiaOptions
{
    std::int32_t first = 1, second = 1;
    std::uint8_t zero[64] = {};
    CESiqiaEngine engine;
};
// The two integers and the zero block put the engine at 8 + 64 = 72, already a multiple of 8, so
// no padding comes in between; 72 + 40 is 112.
static_assert(offsetof(CESiqiaOptions, engine) == 72 && sizeof(CESiqiaOptions) == 112);

extern "C"
{
    // digiSealAPI.dll
    void* digiSealAPIAcquireSilentContext();
    std::int32_t digiSealAPISign(void* context, const char* input, const char* output, const char* format,
                                 std::int32_t one);
    void digiSealAPIFreeContext(void* context);

    // siqCnn.dll
    std::uint32_t OLSC_InitializeAPI();
    void OLSC_ReleaseAPI();
    // The function returns nothing; its outcome comes back through the status pointer. The VARIANT
    // goes by value, so the caller still owns what it holds and clears it.
    void OLSC_SetJob(VARIANT job, std::int32_t reserved, std::uint32_t* status);
    void OLSC_CloseJob(std::int32_t reserved, std::uint32_t* status);
    void OLSC_SetData(VARIANT key, VARIANT value, std::int32_t reserved, std::uint32_t* status);
    void OLSC_GetData();
    void OLSC_DoJob(VARIANT nothing, std::int32_t reserved, std::uint32_t* status);

    // esicAPI.dll
    std::int32_t initEsicAPI(const char* configurationFile);
    std::int32_t signData(const CESiqiaDescriptor* input, CESiqiaDescriptor* output, const CESiqiaOptions* options);
    std::int32_t shutdownEsicAPI();
    // The entries have the type of CESiqiaOptions::engine, so one can be copied whole into the
    // options. That copies the name's pointer, not its text.
    std::int32_t getEngineList(CESiqiaEngine* engines, std::int32_t* count);

    // dsServerAPI.dll
    void* dsServerAPIAcquireContext(const char* a, std::int32_t n, const char* b, const char* c, std::int32_t* error);
    void* dsServerAPIAcquireJobSpec(void* context);
    std::int32_t dsServerAPIGetLastError(void* context);
    std::int32_t dsServerAPISetInputFile(void* job, std::int32_t reserved, const char* path);
    std::int32_t dsServerAPISetOutputFile(void* job, std::int32_t reserved, const char* path);
    std::int32_t dsServerAPISetSignatureParam(void* job, std::int32_t one, std::int32_t kind, std::int32_t,
                                              std::int32_t, std::int32_t);
    std::int32_t dsServerAPIProcessJob(void* job);
    void dsServerAPIResetInput(void* job);
    void dsServerAPIResetOutput(void* job);
    void dsServerAPIFreeJobSpec(void* job);
    void dsServerAPIFreeContext(void* context);
}
