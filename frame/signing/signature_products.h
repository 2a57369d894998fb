// The loaders of the four optional signature products. A product that lacks an entry point counts as installed,
// and fails when it is asked to sign.
#pragma once

#include "api/signature_products.h"
#include "frame/runtime_module.h"

/// "Export.SignatureProvider".
enum class SignatureProvider
{
    FirstUsable,
    DigiSeal,
    ESiqia,
    ESiqiaExtended,
    DigiSealServer
};

/// What the server API and the extended API are to make.
enum class SignatureSelector
{
    SignedPDF,
    PKCS7OfText,
    PKCS7OfPicture
};

class CDigiSealAPIDLL final : public CRuntimeModule
{
public:
    explicit CDigiSealAPIDLL(const CString& folder) : CRuntimeModule(folder + u"digiSealAPI.dll") {}

    decltype(&digiSealAPIAcquireSilentContext) AcquireSilentContext = nullptr;
    decltype(&digiSealAPISign) Sign = nullptr;
    decltype(&digiSealAPIFreeContext) FreeContext = nullptr;

private:
    void ResolveFunctions() override;
};

class CESiqiaAPIDLL final : public CRuntimeModule
{
public:
    explicit CESiqiaAPIDLL(const CString& folder) : CRuntimeModule(folder + u"siqCnn.dll") {}

    decltype(&OLSC_InitializeAPI) InitializeAPI = nullptr;
    decltype(&OLSC_ReleaseAPI) ReleaseAPI = nullptr;
    decltype(&OLSC_SetJob) SetJob = nullptr;
    decltype(&OLSC_CloseJob) CloseJob = nullptr;
    decltype(&OLSC_SetData) SetData = nullptr;
    decltype(&OLSC_GetData) GetData = nullptr;
    decltype(&OLSC_DoJob) DoJob = nullptr;

private:
    void ResolveFunctions() override;
};

class CESiqiaExtAPIDLL final : public CRuntimeModule
{
public:
    explicit CESiqiaExtAPIDLL(const CString& folder)
        : CRuntimeModule(folder + u"esicAPI.dll"), m_sConfigurationFile(folder + u"esicConfig.xml")
    {
    }

    bool IsAvailable() const;

    /// Signs the input into the output, which is the input itself for a signed PDF. The names are the system's.
    /// The engine choice is 1 or 2 for one of the two known engines, 0 for whichever is listed first.
    bool SignFile(const std::string& input, const std::string& output, SignatureSelector selector, int engineChoice);
    int GetLastStatus() const { return m_nLastStatus; }

private:
    void ResolveFunctions() override;
    CESiqiaEngine SelectEngine(int choice) const;

    CString m_sConfigurationFile;
    int m_nLastStatus = 0;
    decltype(&initEsicAPI) m_pInit = nullptr;
    decltype(&signData) m_pSignData = nullptr;
    decltype(&shutdownEsicAPI) m_pShutdown = nullptr;
    decltype(&getEngineList) m_pGetEngineList = nullptr;
};

class CDigiSealServerAPIDLL final : public CRuntimeModule
{
public:
    explicit CDigiSealServerAPIDLL(const CString& folder) : CRuntimeModule(folder + u"dsServerAPI.dll") {}

    bool IsAvailable() { return Load(); }

    /// Takes the connection's parameters from a text "A:n|B|C"; what they mean is the product's affair.
    bool ParseParameters(CStringView text);

    /// Answers the signed file, or nothing.
    std::optional<CString> SignFile(const CString& input, CStringView format, SignatureSelector selector);

private:
    void ResolveFunctions() override;
    static CString GetOutputFileName(const CString& input, CStringView format, SignatureSelector selector);
    static int GetSignatureKind(CStringView format, SignatureSelector selector);
    bool RunJob(void* context, const CString& input, const CString& output, int kind) const;

    CString m_sA, m_sB, m_sC;
    int m_nNumber = 0;
    decltype(&dsServerAPIAcquireContext) m_pAcquireContext = nullptr;
    decltype(&dsServerAPIAcquireJobSpec) m_pAcquireJobSpec = nullptr;
    decltype(&dsServerAPIGetLastError) m_pGetLastError = nullptr;
    decltype(&dsServerAPISetInputFile) m_pSetInputFile = nullptr;
    decltype(&dsServerAPISetOutputFile) m_pSetOutputFile = nullptr;
    decltype(&dsServerAPISetSignatureParam) m_pSetSignatureParam = nullptr;
    decltype(&dsServerAPIProcessJob) m_pProcessJob = nullptr;
    decltype(&dsServerAPIResetInput) m_pResetInput = nullptr;
    decltype(&dsServerAPIResetOutput) m_pResetOutput = nullptr;
    decltype(&dsServerAPIFreeJobSpec) m_pFreeJobSpec = nullptr;
    decltype(&dsServerAPIFreeContext) m_pFreeContext = nullptr;
};

/// One loader of each kind; each tries to load its product from the folder at once.
class CSignatureProducts
{
public:
    explicit CSignatureProducts(const CString& folder);

    /// Whether any product is installed.
    bool IsAnyAvailable();

    /// The provider itself, or for FirstUsable the first one that is loaded. Nothing when there is no such product.
    std::optional<SignatureProvider> FindLoaded(SignatureProvider wanted) const;

    CDigiSealAPIDLL m_digiSeal;
    CDigiSealServerAPIDLL m_digiSealServer;
    CESiqiaAPIDLL m_eSiqia;
    CESiqiaExtAPIDLL m_eSiqiaExtended;
};
