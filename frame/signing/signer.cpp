/*
 * Signs the file of an export with the product that the options name. Sign checks the options,
 * finds a loaded product and branches to one method per product. That method runs the product and,
 * unless it wrote into the document itself, passes the result to TakeOver, which puts it in place
 * and keeps the list of result files right. A PDF signed in place keeps its name; other results
 * get the format added to the document's name.
 */
#include "frame/signing/signer.h"

#include "frame/exporter.h"
#include "frame/string_helpers.h"
#include "platform/encoding.h"
#include "platform/paths.h"

namespace
{
constexpr int kOverwriteQuestionText = 2972;
constexpr int kColorDepthWarningText = 2975;

constexpr CStringView kDetached = u"p7s";
constexpr CStringView kEnveloping = u"p7m";
constexpr CStringView kPDF = u"pdf";
constexpr CStringView kUnknownFormat = u" -> Unknown SignatureFormat";

namespace ESiqia
{
constexpr std::uint32_t Success = 0x21000001;
// Either of the two highest bits marks a failure: 0x21000001 has both clear and passes, 0x80000001
// fails.
constexpr std::uint32_t ErrorBits = 0xC0000000;
constexpr std::int32_t SignFileJob = 0x2000;
constexpr std::uint32_t InputFile = 0x80001030, OutputFileName = 0x80001040, InputFileType = 0x80001070,
                        SignatureFormat = 0x80001090;
constexpr std::int32_t EnvelopingFormat = 0, DetachedFormat = 1, PDFFormat = 16;
} // namespace ESiqia

// An empty file counts as no result, so a product that only created its output does not replace
// the document.
bool HasContent(const CString& path)
{
    return FileExists(path) && CFile(path, CFile::Mode::Read).GetLength() > 0;
}

/// A product opens the files it is given itself: it gets the system's form of their names.
CString ToProductPath(CStringView path)
{
    return FromUtf8(ToNativePath(path));
}

/// One signing. Every way out goes through Finish or Fail, which write the closing trace line.
class CSigner
{
public:
    // Path and file name are joined as they are, so the path option must end with its separator.
    // The format is lowered because it is compared with lower-case names.
    CSigner(CRvxExporter& exporter, const CSigningRules& rules, const CRvExportOptions& options, CString& outputName)
        : m_exporter(exporter), m_products(exporter.GetSignatureProducts()), m_rules(rules), m_options(options),
          m_sOutputName(outputName), m_sInput(options.GetOption(Key::Path) + options.GetOption(Key::File)),
          m_sFormat(ToLower(options.GetOption(Key::SignatureFormat)))
    {
        if (!FileExists(m_sInput))
            m_sInput = InsertPageNumber(m_sInput, 1);
    }

    bool Sign()
    {
        m_exporter.DebugLog(Trace::Enter, u"%s::SignResult()", m_rules.className);
        if (!m_options.IsOn(Key::SignResult) || !m_exporter.IsSignatureAvailable())
            return Finish(false);
        const auto provider =
            m_products.FindLoaded(static_cast<SignatureProvider>(m_options.GetInt(Key::SignatureProvider)));
        if (!provider)
            return Fail(u" -> Provider not found");
        // Signing in place works for a PDF only, whatever the product, so this is tested once
        // before the branches.
        if (SignsInPlace() && m_sFormat != kPDF)
            return Fail(kUnknownFormat);

        const CWaitCursor waitCursor;
        switch (*provider)
        {
        case SignatureProvider::DigiSeal:
            return SignWithDigiSeal();
        case SignatureProvider::ESiqia:
            return SignWithESiqia();
        case SignatureProvider::ESiqiaExtended:
            return SignWithESiqiaExtended();
        default:
            return SignWithDigiSealServer();
        }
    }

private:
    template <class... Arguments>
    bool Fail(CStringView format, const Arguments&... arguments) const
    {
        m_exporter.DebugLog(Trace::Leave, u"%s::SignResult()%s", m_rules.className, Format(format, arguments...));
        return false;
    }

    bool Finish(bool isSigned, CStringView remark = {}) const
    {
        m_exporter.DebugLog(Trace::Leave, u"%s::SignResult(%s)=%d", m_rules.className, remark, isSigned);
        return isSigned;
    }

    bool SignsInPlace() const { return m_rules.selector == SignatureSelector::SignedPDF; }
    bool SuitsESiqia() const { return SignsInPlace() || m_sFormat == kEnveloping || m_sFormat == kDetached; }
    // "a.tif" with the format "p7s" gives "a.tif.p7s".
    CString GetFileBesideInput() const { return Concat({m_sInput, u".", m_sFormat}); }

    /// Makes way for the signed file, when the user agrees.
    bool MayOverwrite(const CString& output) const
    {
        // In quiet mode nobody is asked, and a file that exists is left for the product to deal
        // with.
        if (m_exporter.IsQuiet() || !FileExists(output))
            return true;
        if (ShowMessage(Format(LoadResourceText(kOverwriteQuestionText), ShownPath(output)), MB_YESNO) != IDYES)
            return false;
        DeleteFile(output);
        return true;
    }

    int ShowMessage(const CString& text, unsigned buttons) const
    {
        return MessageBox(m_exporter.GetOwnerWindow(), text, LoadResourceText(m_rules.captionText),
                          buttons | MB_ICONWARNING);
    }

    /// Puts what the product made in its place. Nothing changes unless it really is there.
    bool TakeOver(const CString& signedFile)
    {
        if (!HasContent(signedFile))
            return false;
        if (SignsInPlace())
            return MoveFile(signedFile, m_sInput);
        // A detached signature does not contain the document, so the document stays and the
        // signature joins the result files.
        if (m_sFormat == kDetached)
        {
            m_exporter.AddResultFile(signedFile);
            return true;
        }
        // The other formats take the document's place: a result list with "a.tif" then has
        // "a.tif.p7m" instead, and "a.tif" is deleted last.
        m_sOutputName = signedFile;
        std::ranges::replace(m_exporter.GetResultFiles(), m_sInput, signedFile);
        DeleteFile(m_sInput);
        return true;
    }

    bool SignWithDigiSeal()
    {
        if (std::ranges::count(m_rules.digiSealFormats, m_sFormat) == 0)
            return Fail(kUnknownFormat);
        const CDigiSealAPIDLL& product = m_products.m_digiSeal;
        // An incomplete product gives a null context, for which the pointer does not call its
        // deleter, so a missing FreeContext is never called.
        const std::unique_ptr<void, decltype(product.FreeContext)> context(
            product.IsComplete() ? product.AcquireSilentContext() : nullptr, product.FreeContext);
        if (!context)
            return Fail(u" -> Context creation failed");

        const auto sign = [&](const CString& output, CStringView formatName)
        {
            const int status = product.Sign(context.get(), ToNativePath(m_sInput).c_str(), ToNativePath(output).c_str(),
                                            ToCodePage(formatName, m_exporter.GetCodePage()).c_str(), 1);
            return Finish(status < 0 ? Fail(u" -> Error %d during signature", status) : TakeOver(output));
        };
        if (SignsInPlace())
        {
            // The temporary object ends with this statement; only its name is kept, as the base
            // for a name with the PDF extension.
            const CString reserved = CTemporaryFile(GetTempFileName(m_options.GetOption(Key::Path))).GetPath();
            if (reserved.empty())
                return Finish(Fail(u" -> Temporary file could not be created"));
            // This temporary object lasts until sign has returned: TakeOver can still move the
            // file, and what a failed try leaves behind goes afterwards.
            return sign(CTemporaryFile(ChangeFileExtension(reserved, kPDF)).GetPath(), u"pdfs");
        }
        // A PDF made from another kind of document needs one bit per pixel. The test comes before
        // MayOverwrite, so that a refused job does not cost the user an existing file.
        if (m_sFormat == kPDF && m_options.GetInt(Key::BitsPerPixel) != 1)
        {
            ShowMessage(LoadResourceText(kColorDepthWarningText), MB_OK);
            return Fail(u" -> Wrong ColorDepth");
        }
        if (!MayOverwrite(GetFileBesideInput()))
            return Fail(u" -> User aborted");
        return sign(GetFileBesideInput(), m_sFormat == kPDF ? CStringView(u"pdfm") : CStringView(m_sFormat));
    }

    bool SignWithESiqia()
    {
        if (!SuitsESiqia())
            return Fail(kUnknownFormat);
        const CESiqiaAPIDLL& product = m_products.m_eSiqia;
        // An incomplete product is treated as a failed call; its trace shows 0xC0000000 as
        // -1073741824.
        std::uint32_t status = product.IsComplete() ? product.InitializeAPI() : ESiqia::ErrorBits;
        if (status & ESiqia::ErrorBits)
            return FailESiqiaCall(u"InitializeAPI()", status);

        bool isSigned = false;
        product.SetJob(CComVariant(ESiqia::SignFileJob), 0, &status);
        if (status & ESiqia::ErrorBits)
            FailESiqiaCall(u"SetJob(SignFile)", status);
        else
        {
            // The job's result is kept apart from the status, because CloseJob overwrites that.
            isSigned = RunESiqiaJob(product);
            product.CloseJob(0, &status);
        }
        product.ReleaseAPI();
        // After a failure the trace line is already written, so Finish is left out. A PDF was
        // signed into its own file and needs no TakeOver.
        return isSigned && Finish(SignsInPlace() || TakeOver(GetFileBesideInput()));
    }

    bool FailESiqiaCall(CStringView call, std::uint32_t status) const
    {
        return Fail(u" -> %s for signature failed -> %d", call, static_cast<std::int32_t>(status));
    }

    bool RunESiqiaJob(const CESiqiaAPIDLL& product) const
    {
        std::uint32_t status = 0;
        const auto check = [&](CStringView call)
        {
            // The strict rule accepts 0x21000001 alone, the other any status without error bits,
            // such as 0x00000001.
            const bool succeeded =
                m_rules.eSiqiaNeedsExactSuccess ? status == ESiqia::Success : !(status & ESiqia::ErrorBits);
            return succeeded || FailESiqiaCall(call, status);
        };
        const auto setData = [&](std::uint32_t key, const auto& value, CStringView call)
        {
            // The keys exceed a signed 32-bit number: 0x80001030 goes over as a negative value
            // with the same bits.
            product.SetData(CComVariant(static_cast<std::int32_t>(key)), CComVariant(value), 0, &status);
            return check(call);
        };

        if (!setData(ESiqia::InputFile, ToProductPath(m_sInput), u"SetData(InputFile)") ||
            !setData(ESiqia::InputFileType, m_rules.eSiqiaFileType, u"SetData(InputFileType)"))
            return false;
        const CString output = SignsInPlace() ? m_sInput : GetFileBesideInput();
        // A refusal only returns false from here, so SignWithESiqia still closes the job and
        // releases the product.
        if (!SignsInPlace() && !MayOverwrite(output))
            return Fail(m_rules.eSiqiaCancelTrace, static_cast<std::int32_t>(status));
        const std::int32_t format = SignsInPlace()           ? ESiqia::PDFFormat
                                    : m_sFormat == kDetached ? ESiqia::DetachedFormat
                                                             : ESiqia::EnvelopingFormat;
        if (!setData(ESiqia::OutputFileName, ToProductPath(output), u"SetData(OutputFileName)") ||
            !setData(ESiqia::SignatureFormat, format, u"SetData(SignatureFormat)"))
            return false;
        product.DoJob(VARIANT(), 0, &status);
        return check(u"DoJob");
    }

    bool SignWithESiqiaExtended()
    {
        if (!SuitsESiqia())
            return Fail(kUnknownFormat);
        // A signature is written beside the document, as with the other products, so that it can be found.
        const CString output = SignsInPlace() ? m_sInput : GetFileBesideInput();
        if (!SignsInPlace() && !MayOverwrite(output))
            return Fail(u" -> User aborted");
        CESiqiaExtAPIDLL& product = m_products.m_eSiqiaExtended;
        // The traced status can also be -1 for a missing entry point or -4 for no suitable engine,
        // both set by SignFile itself.
        if (!product.SignFile(ToNativePath(m_sInput), ToNativePath(output), m_rules.selector,
                              m_options.GetInt(Key::SignatureProviderOption)))
            return Fail(u" -> initEsicAPI failed -> %d", product.GetLastStatus());
        return Finish(SignsInPlace() || TakeOver(output));
    }

    bool SignWithDigiSealServer()
    {
        CDigiSealServerAPIDLL& product = m_products.m_digiSealServer;
        // The same option is a number for the extended product and a text "A:n|B|C" here.
        if (!product.ParseParameters(m_options.GetOption(Key::SignatureProviderOption)))
            return Finish(false, u"no valid options in 'Export.SignatureProvider.Option' given");
        const std::optional<CString> signedFile = product.SignFile(m_sInput, m_sFormat, m_rules.selector);
        if (!signedFile)
            return Finish(false, u"signing failed");
        // A signed PDF lies under a temporary name; if TakeOver does not move it, this object
        // removes it on return. Other results must stay where they are, so the path is empty for
        // them.
        const CTemporaryFile leftOver(SignsInPlace() ? *signedFile : CString());
        return Finish(TakeOver(*signedFile));
    }

    CRvxExporter& m_exporter;
    CSignatureProducts& m_products;
    const CSigningRules& m_rules;
    const CRvExportOptions& m_options;
    CString& m_sOutputName;
    CString m_sInput;
    CString m_sFormat;
};
} // namespace

bool SignExportResult(CRvxExporter& exporter, const CSigningRules& rules, const CRvExportOptions& options,
                      CString& outputName)
{
    return CSigner(exporter, rules, options, outputName).Sign();
}
