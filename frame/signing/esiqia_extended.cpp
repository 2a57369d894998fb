/*
 * Signs a file through a library that must be initialised with its configuration file and shut
 * down afterwards. SignFile runs that whole cycle in one call: in between it asks for the engine
 * list, picks an engine and has the data signed. The last status is kept for the caller's message.
 */
#include "frame/signing/signature_products.h"

#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace
{
constexpr int kNoEngine = -4;
constexpr int kMissingEntryPoint = -1;

/// An engine choice is an index into this list, counted from 1.
constexpr std::string_view kKnownEngines[] = {"Intarsys", "SecCommerce"};

// Choice 2 accepts only the second name, as its index 1 plus 1 is 2. Choice 0 accepts either, and
// a name outside the list is refused.
bool IsChosen(std::string_view name, int choice)
{
    const auto* known = std::ranges::find(kKnownEngines, name);
    return known != std::end(kKnownEngines) && (choice == 0 || choice == known - kKnownEngines + 1);
}
} // namespace

void CESiqiaExtAPIDLL::ResolveFunctions()
{
    Resolve(m_pInit, "initEsicAPI");
    Resolve(m_pSignData, "signData");
    Resolve(m_pShutdown, "shutdownEsicAPI");
    Resolve(m_pGetEngineList, "getEngineList");
}

bool CESiqiaExtAPIDLL::IsAvailable() const
{
    return IsLoaded() && FileExists(m_sConfigurationFile);
}

CESiqiaEngine CESiqiaExtAPIDLL::SelectEngine(int choice) const
{
    constexpr std::int32_t kCapacity = 4;
    CESiqiaEngine engines[kCapacity];
    // Passes the array's capacity in and receives the number of engines; the clamp below keeps a
    // larger or negative number within the array.
    std::int32_t count = kCapacity;
    if (m_pGetEngineList(engines, &count) != 0)
        return {};
    for (const CESiqiaEngine& engine : std::span(engines, std::clamp(count, 0, kCapacity)))
    {
        if (engine.handle != 0 && engine.name && IsChosen(engine.name, choice))
            return engine;
    }
    return {};
}

bool CESiqiaExtAPIDLL::SignFile(const std::string& input, const std::string& output, SignatureSelector selector,
                                int engineChoice)
{
    m_nLastStatus = IsComplete() ? m_pInit(ToNativePath(m_sConfigurationFile).c_str()) : kMissingEntryPoint;
    if (m_nLastStatus != 0 && m_nLastStatus != 1)
        return false;

    // The codes are the product's.
    const bool isPDF = selector == SignatureSelector::SignedPDF;
    const CESiqiaDescriptor source{input.c_str(), static_cast<std::int32_t>(input.size()), isPDF ? 8 : 12,
                                   isPDF ? 1 : 5};
    CESiqiaDescriptor target{output.c_str(), static_cast<std::int32_t>(output.size()), isPDF ? 8 : 4, isPDF ? 1 : 2};
    const CESiqiaOptions options{.engine = SelectEngine(engineChoice)};
    m_nLastStatus = options.engine.handle != 0 ? m_pSignData(&source, &target, &options) : kNoEngine;
    // The shutdown stands first so that it runs whatever the signing gave. Its own failure also
    // counts as a failed signing.
    return m_pShutdown() == 0 && m_nLastStatus >= 0;
}
