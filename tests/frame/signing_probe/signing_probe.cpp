// Exporters that write a small file and sign it as the PDF and picture exporters do, with their rules and in the
// order in which those list their files.
#include "frame/server/main_wrapper.h"
#include "frame/signing/signer.h"
#include "frame/standard_exporter.h"
#include "platform/files.h"

namespace
{
const CStreamLayout kNoStream{};

class CProbeOptions final : public CRvExportOptions
{
public:
    CProbeOptions(CRvxExporter& owner, CStringView format) : CRvExportOptions(owner, kNoStream), m_sFormat(format) {}

private:
    void SetOwnDefaults() override
    {
        SetPictureDefaults(96);
        SetDestinationDefaults(u"probe");
        SetSignatureDefaults(m_sFormat);
    }

    CStringView m_sFormat;
};

struct CProbeKind
{
    CExporterProfile profile;
    // A function and not a reference, so the rules are fetched when signing starts and not while
    // these constants are initialized.
    const CSigningRules& (*rules)();
    CStringView format;
    bool listsBeforeSigning; ///< the PDF exporter lists its file first, the picture exporter after signing
};

const CProbeKind kPDF{{.name = u"PDF", .tracePrefix = u"PDF"}, GetPDFSigningRules, u"pdf", true};
const CProbeKind kPicture{{.name = u"PICTURE_MULTITIFF", .tracePrefix = u"PIC"}, GetPictureSigningRules, u"p7s", false};

const CDeliveryPlan kAfterSigning{{DeliveryStep::ZIP, DeliveryStep::Mail, DeliveryStep::Open}};

class CSigningProbe final : public CStandardExporter
{
public:
    explicit CSigningProbe(const CProbeKind& kind) : CStandardExporter(kind.profile), m_kind(kind)
    {
        // m_options is complete by now, so a virtual call made on it reaches the overrides in
        // CProbeOptions.
        m_options.SetDefaultValues();
    }

    CRvExportOptions& Options() override { return m_options; }

    std::int32_t SignResult(CRvExportOptions& options, CString& fileName) override
    {
        return SignExportResult(*this, m_kind.rules(), options, fileName) ? 1 : 0;
    }

private:
    int OnGetVerbosity(int, CStringView) override { return 0; }

    int OnBeginExporting() override
    {
        return RunBeginStep([this] { return ChooseDestination({}) ? kStepDone : kStepFailed; });
    }

    int OnEndExporting() override
    {
        return RunEndStep(
            [this]
            {
                CString output = GetTargetPath();
                // The fixed content lets a test tell a signed file, "signed pdfs" and then
                // "document", from an untouched one.
                WriteWholeFile(output, {AsBytes(std::string_view("document"))});
                // The moment of listing decides what a failed signing leaves in the results: this
                // kind still names its file, the other kind names nothing.
                if (m_kind.listsBeforeSigning)
                    AddResultFile(output);
                // Failing here ends the step before Deliver, so an unsigned file is not passed on
                // by this step.
                if (!SignIfAsked(output))
                    return kStepFailed;
                if (!m_kind.listsBeforeSigning)
                    AddResultFile(output);
                return Deliver(kAfterSigning, output);
            });
    }

    // Must stay above m_options, whose initializer reads the format from it: members are
    // initialized in the order of their declaration.
    const CProbeKind& m_kind;
    CProbeOptions m_options{*this, m_kind.format};
};

// The kind is a template argument, so each entry of the table gets a plain function that needs no
// parameters.
template <const CProbeKind& kind>
CComPtr<IRvXExport> Create()
{
    return MakeCom<CSigningProbe>(kind);
}

constexpr CExporterKind kExporters[] = {{2, Create<kPDF>}, {9, Create<kPicture>}};
} // namespace

// The result is cleared before the class is compared, so a request for another class leaves null
// behind.
HRESULT DllGetClassObject(const GUID& classId, const GUID& id, void** object)
{
    *object = nullptr;
    return classId == CLSID_MainWrapper ? GetMainWrapperClassObject(kExporters, id, object) : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow()
{
    // S_FALSE asks the caller to keep the library loaded while a lock is held.
    return CModuleLock::IsAnyHeld() ? S_FALSE : S_OK;
}

HRESULT DllRegisterServer()
{
    return S_OK;
}
