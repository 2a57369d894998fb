/*
 * Signs a file through the job functions of a server signing library. ParseParameters must have
 * filled the connection members before SignFile, which picks an output name and a kind number,
 * acquires a context and leaves the work to RunJob. RunJob sets input, output and signature
 * parameter on a job, processes it and releases what it took. A failed step comes back as no file
 * name.
 */
#include "frame/signing/signature_products.h"

#include "frame/string_helpers.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace
{
std::string ToAnsi(CStringView text)
{
    return ToCodePage(text, CP_ACP);
}
} // namespace

void CDigiSealServerAPIDLL::ResolveFunctions()
{
    Resolve(m_pAcquireContext, "dsServerAPIAcquireContext");
    Resolve(m_pAcquireJobSpec, "dsServerAPIAcquireJobSpec");
    Resolve(m_pGetLastError, "dsServerAPIGetLastError");
    Resolve(m_pSetInputFile, "dsServerAPISetInputFile");
    Resolve(m_pSetOutputFile, "dsServerAPISetOutputFile");
    Resolve(m_pSetSignatureParam, "dsServerAPISetSignatureParam");
    Resolve(m_pProcessJob, "dsServerAPIProcessJob");
    Resolve(m_pResetInput, "dsServerAPIResetInput");
    Resolve(m_pResetOutput, "dsServerAPIResetOutput");
    Resolve(m_pFreeJobSpec, "dsServerAPIFreeJobSpec");
    Resolve(m_pFreeContext, "dsServerAPIFreeContext");
}

// The first field is split at its last colon, so "a:b:7|x|y" gives "a:b", 7, "x" and "y". A text
// without a colon changes nothing; an empty part answers false after the members have been set.
bool CDigiSealServerAPIDLL::ParseParameters(CStringView text)
{
    const auto field = [&](int index) { return GetDelimitedField(text, index, u'|').value_or(CString()); };
    const CString first = field(1);
    const std::size_t colon = first.rfind(u':');
    if (colon == CString::npos)
        return false;
    const CStringView number = Trim(CStringView(first).substr(colon + 1));
    m_sA = Trim(first.substr(0, colon));
    m_nNumber = ToInt(number);
    m_sB = Trim(field(2));
    m_sC = Trim(field(3));
    return !m_sA.empty() && !number.empty() && !m_sB.empty() && !m_sC.empty();
}

CString CDigiSealServerAPIDLL::GetOutputFileName(const CString& input, CStringView format, SignatureSelector selector)
{
    // Making a temporary file also proves that the folder can be written.
    const CTemporaryFile probe(GetTempFileName(GetFolderFromPath(input)));
    if (probe.GetPath().empty())
        return {};
    // A signed PDF gets the temporary name with another extension, so the input stays whole until
    // the result is taken over. Otherwise "a.txt" with "p7s" gives "a.txt.p7s".
    return selector == SignatureSelector::SignedPDF ? ChangeFileExtension(probe.GetPath(), u"pdf")
                                                    : Concat({input, u".", format});
}

// 0 stands for a format that does not go with the selector; SignFile then gives up before it calls
// the product.
int CDigiSealServerAPIDLL::GetSignatureKind(CStringView format, SignatureSelector selector)
{
    if (selector == SignatureSelector::SignedPDF)
        return format == u"pdf" ? 8 : 0;
    return format == u"pk7" ? 1 : format == u"p7s" ? 2 : format == u"p7m" ? 4 : 0;
}

std::optional<CString> CDigiSealServerAPIDLL::SignFile(const CString& input, CStringView format,
                                                       SignatureSelector selector)
{
    const CString output = GetOutputFileName(input, format, selector);
    const int kind = GetSignatureKind(format, selector);
    // No entry point may be called before this test, as a missing one is null.
    if (!IsComplete() || output.empty() || kind <= 0)
        return std::nullopt;

    std::int32_t error = 0;
    void* context =
        m_pAcquireContext(ToAnsi(m_sA).c_str(), m_nNumber, ToAnsi(m_sB).c_str(), ToAnsi(m_sC).c_str(), &error);
    if (!context || error != 0)
        return std::nullopt;
    const bool isSigned = RunJob(context, input, output, kind);
    m_pFreeContext(context);
    // A failed job can leave a PDF under the temporary name, which the caller never learns.
    if (!isSigned && selector == SignatureSelector::SignedPDF)
        DeleteFile(output);
    return isSigned ? std::optional(output) : std::nullopt;
}

bool CDigiSealServerAPIDLL::RunJob(void* context, const CString& input, const CString& output, int kind) const
{
    // Each flag below includes the one before it, so the first failure skips the later calls, and
    // the clean-up resets only what was set.
    void* job = m_pAcquireJobSpec(context);
    // The product opens the files itself: their names are the system's.
    const bool hasInput = job && m_pSetInputFile(job, 0, ToNativePath(input).c_str()) == 0;
    const bool hasOutput = hasInput && m_pSetOutputFile(job, 0, ToNativePath(output).c_str()) == 0;
    const bool isSigned = hasOutput && m_pSetSignatureParam(job, 1, kind, 0, 0, 0) == 0 && m_pProcessJob(job) == 0;
    if (!isSigned)
        m_pGetLastError(context);
    if (hasInput)
        m_pResetInput(job);
    if (hasOutput)
        m_pResetOutput(job);
    if (job)
        m_pFreeJobSpec(job);
    return isSigned;
}
