/*
 * Acts as a signing product with several engines: a caller initializes it with a configuration
 * file, fetches the list of engines and signs with the one it picked, whose name goes into the
 * record.
 */
#include "api/signature_products.h"
#include "tests/frame/signature_products/recorder.h"

namespace
{
/// Listed in this order, so that a choice of either engine differs from taking the first.
const char* const kEngines[] = {"Other", "SecCommerce", "Intarsys"};
} // namespace

std::int32_t initEsicAPI(const char* configurationFile)
{
    // Success is 1 here, whereas the other functions answer 0 for success.
    return Record(std::string("initEsicAPI(") + configurationFile + ")") ? 2 : 1;
}

std::int32_t getEngineList(CESiqiaEngine* engines, std::int32_t* count)
{
    if (Record("getEngineList(" + std::to_string(*count) + ")"))
        return 1;
    *count = 3;
    // Three entries are written whatever count came in, so the caller's array needs room for
    // three.
    for (int index = 0; index < *count; ++index)
        engines[index] = {.handle = 100U + index, .name = kEngines[index]};
    return 0;
}

std::int32_t signData(const CESiqiaDescriptor* input, CESiqiaDescriptor* output, const CESiqiaOptions* options)
{
    const auto codes = [](const CESiqiaDescriptor& descriptor)
    { return std::to_string(descriptor.firstCode) + " " + std::to_string(descriptor.secondCode); };
    // The names are built from pointer and length, so they need no terminator.
    const std::string name(input->fileName, input->nameLength);
    const std::string target = output->fileName ? std::string(output->fileName, output->nameLength) : "-";
    if (Record("signData(" + name + " " + codes(*input) + ", " + target + " " + codes(*output) + ", " +
               options->engine.name + ")"))
        return -3;
    // Without an output name the call succeeds and writes nothing; with one, a first code of 8
    // marks the file as "pdf" and other codes as "pkcs7".
    if (output->fileName)
        WriteSigned(name, target, output->firstCode == 8 ? "pdf" : "pkcs7");
    return 0;
}

#ifndef RAVORA_INCOMPLETE_PRODUCT
std::int32_t shutdownEsicAPI()
{
    return Record("shutdownEsicAPI()") ? 1 : 0;
}
#endif
