// An exporter that writes nothing of the report: it records each call that the frame makes on it, and fails
// wherever its options ask it to. The frame's tests read the record as the option "Probe.Calls".
#include "api/report_objects.h"
#include "frame/picture_files.h"
#include "frame/standard_exporter.h"
#include "module/exporter_table.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace
{
namespace ProbeKey
{
// Never stored as an option: OnGetOptionString builds its value from the recorded calls, one to a
// line.
constexpr CStringView Calls = u"Probe.Calls";
/// Words, separated by blanks: "BeginExport", "BeginPage2", "EndPage1", "EndExport", "Cancel", "Throw<identifier>",
/// and "SystemError<code>", which fails the end step with last error -13 and that system error code.
constexpr CStringView Fail = u"Probe.Fail";
/// Further result files, separated by ";", added before the delivery.
constexpr CStringView Results = u"Probe.Results";
/// The folder and name start of picture files; the export's folder when empty.
constexpr CStringView PicturePrefix = u"Probe.PicturePrefix";
constexpr CStringView ShortNames = u"Probe.ShortNames";
/// The code in which drawings are asked for.
constexpr CStringView DrawingCode = u"Probe.DrawingCode";
/// When present, the value with which the drawing module converts each drawing's picture.
constexpr CStringView PictureConversion = u"Probe.PictureConversion";
// Its value is masked with asterisks in the trace, yet it is saved in the option stream, as the
// last string of the newest version.
constexpr CStringView Secret = u"Probe.SMTPPassword";
/// The file that the delivery opens; the target when empty.
constexpr CStringView Output = u"Probe.Output";
} // namespace ProbeKey

// The order is part of the stored format, since the strings carry no keys of their own: file,
// drawing code, password. Reordering the list would make blocks saved earlier load into the wrong
// options.
const CKeyList kNewestKeys{Key::File, ProbeKey::DrawingCode, ProbeKey::Secret};
const CKeyList kOlderKeys{Key::File};

// The first version is the one that saving writes; the second is there so that its blocks can
// still be read. A change of keys therefore needs a new header at the top and the old entry kept
// below.
const CStreamLayout kLayout{
    .versions = {{u"***Probe-Export-Options V2.0***", kNewestKeys, kNewestKeys},
                 {u"***Probe-Export-Options V1.0***", kOlderKeys, kOlderKeys}},
    .tracedOnStore = kNewestKeys,
};

class CProbeOptions final : public CRvExportOptions
{
public:
    explicit CProbeOptions(CRvxExporter& owner) : CRvExportOptions(owner, kLayout) {}

private:
    void SetOwnDefaults() override
    {
        // These are the values that a load of a damaged stream falls back to, and the tests rely
        // on "probe.txt" being one of them.
        SetDestinationDefaults(u"probe.txt");
        SetOptions({{ProbeKey::DrawingCode, u"265"}, {ProbeKey::Secret, u""}});
    }
};

constexpr CDestinationRules kDestination{.extension = u"txt"};
const CDeliveryPlan kDelivery{{DeliveryStep::ZIP, DeliveryStep::Notice, DeliveryStep::Mail, DeliveryStep::Open}};

// Each step and object handler first records its call and then looks at the Fail option, so a step
// that fails is still in the record. The class never clears the record, so an exporter that is
// used for several exports adds to the same list.
class CExportTypeProbe final : public CStandardExporter
{
public:
    CExportTypeProbe(const CExporterProfile& profile, bool lacksWhatItNeeds) : CStandardExporter(profile)
    {
        // Runs in the constructor's body, when m_options is complete. The call ends in the
        // override SetOwnDefaults, which the options' base constructor could not have reached.
        m_options.SetDefaultValues();
        if (lacksWhatItNeeds)
            DoSetLastError(ExportError::CannotOpen);
    }

    CRvExportOptions& Options() override { return m_options; }

private:
    HRESULT OnGetOptionString(CStringView key, CString& value) override
    {
        if (key != ProbeKey::Calls)
            return CStandardExporter::OnGetOptionString(key, value);
        // Appends without clearing, so it counts on the caller to pass an empty string. Each call
        // ends with a line break, which lets the reader split the record by lines.
        for (const CString& call : m_listCalls)
            value += call + u'\n';
        return S_OK;
    }

    int OnGetVerbosity(int request, CStringView) override
    {
        // The request number carries the object's type along with other data, so the type is taken
        // out first. Pages are delivered in no form, drawings in the form that the option names,
        // and everything else as an object.
        const int type = Request::TypeOf(request);
        return type == ObjectType::Page      ? Delivery::None
               : type == ObjectType::Drawing ? m_options.GetInt(ProbeKey::DrawingCode)
                                             : Delivery::AsObject;
    }

    bool IsAskedToFail(CStringView step) const
    {
        // Compares whole words, so "EndPage1" does not make page 10 fail, as a search for a part
        // of the text would. The temporary string lives until the end of the full expression and
        // so outlasts the count.
        return std::ranges::count(Split(m_options.GetOption(ProbeKey::Fail), u' '), step) > 0;
    }

    template <class... Arguments>
    void Record(CStringView format, const Arguments&... arguments)
    {
        m_listCalls.push_back(Format(format, arguments...));
    }

    int OnBeginExporting() override
    {
        return RunBeginStep(
            [this]
            {
                // Recorded before the destination is chosen, so the call is on record even when
                // ChooseDestination fails the step.
                Record(u"begin RET=%d TAB=%d DEC=%d pages=%d", GetLineBreakCode(), GetTabCode(),
                       GetJobDecimalSeparator(), GetPageCounter());
                if (!ChooseDestination(kDestination))
                    return kStepFailed;
                return IsAskedToFail(u"BeginExport") ? kStepFailed : kStepDone;
            });
    }

    int OnBeginPageExporting(const CPropertyNode&) override
    {
        const CPageInfo& page = m_pageInfo;
        Record(u"page %d (%d) %dx%d offset %d landscape %d", GetPageCounter(), GetCurrentPageNumber(),
               page.physicalSCM.x, page.physicalSCM.y, page.offsetPixels.x, page.isLandscape);
        // The word is built from the page counter, the first number of the record, and not from
        // the current page number that stands in brackets behind it. With a counter of 2 the word
        // is "BeginPage2".
        return IsAskedToFail(Format(u"BeginPage%d", GetPageCounter())) ? kStepFailed : kStepDone;
    }

    int OnEndPageExporting(const CPropertyNode&) override
    {
        Record(u"end page %d", GetPageCounter());
        return IsAskedToFail(Format(u"EndPage%d", GetPageCounter())) ? kStepFailed : kStepDone;
    }

    int OnEndExporting() override
    {
        return RunEndStep(
            [this]
            {
                Record(u"end");
                // The file has to exist before it is added as a result, and all results have to be
                // added before Deliver runs. The failures asked for come after this, so a failed
                // end step leaves the target file on disk.
                WriteWholeFile(GetTargetPath(), {AsBytes(std::string_view("probe"))});
                AddResultFile(GetTargetPath());
                // Held in a named string so that it outlives the loop. A temporary inside the
                // range expression could be gone before the views into it are read.
                const CString results = m_options.GetOption(ProbeKey::Results);
                for (const CStringView file : Split(results, u';'))
                {
                    if (!file.empty())
                        AddResultFile(CString(file));
                }
                // Sets the error but does not return, so the step goes on to Deliver with the
                // cancel already in place. The two failures below return before Deliver is
                // reached.
                if (IsAskedToFail(u"Cancel"))
                    DoSetLastError(ExportError::Cancelled);
                const CString failures = m_options.GetOption(ProbeKey::Fail);
                for (const CStringView word : Split(failures, u' '))
                {
                    if (word.starts_with(u"SystemError"))
                    {
                        // "SystemError" has 11 characters, so the rest of the word is the code:
                        // "SystemError100000" passes 100000 on beside the last error.
                        DoSetLastError(ExportError::CannotOpen, ToInt(word.substr(11)));
                        return kStepFailed;
                    }
                }
                if (IsAskedToFail(u"EndExport"))
                    return kStepFailed;
                const CString output = m_options.GetOption(ProbeKey::Output);
                return Deliver(kDelivery, output.empty() ? GetTargetPath() : output);
            });
    }

    void RecordObject(CStringView handler, const CPropertyNode& object)
    {
        const CString identifier = object.GetString(u"Identifier");
        Record(u"%s %s", handler, identifier);
        // The word joins "Throw" and the identifier, so "Throwx" picks out the object "x". The
        // exception leaves the handler uncaught, and the frame has to turn it into a failed
        // export.
        if (IsAskedToFail(u"Throw" + identifier))
            throw CException(u"The probe fails at " + identifier + u".");
    }

    void OnText(const CPropertyNode& object) override { RecordObject(u"OnText", object); }
    void OnRectangle(const CPropertyNode& object) override { RecordObject(u"OnRectangle", object); }
    void OnLine(const CPropertyNode& object) override { RecordObject(u"OnLine", object); }
    void OnBarcode(const CPropertyNode& object) override { RecordObject(u"OnBarcode", object); }
    void OnTable(const CPropertyNode& object) override { RecordObject(u"OnTable", object); }
    void OnEllipse(const CPropertyNode& object) override { RecordObject(u"OnEllipse", object); }
    void OnRTF(const CPropertyNode& object) override { RecordObject(u"OnRTF", object); }
    void OnRVXObject(const CPropertyNode& object) override { RecordObject(u"OnRVXObject", object); }

    /// Writes the picture twice: as a result file of the frame's own, and as the stream stands beside it.
    void OnDrawing(const CPropertyNode& object) override
    {
        RecordObject(u"OnDrawing", object);
        const CString prefix =
            m_options.HasOption(ProbeKey::PicturePrefix) ? m_options.GetOption(ProbeKey::PicturePrefix) : m_sExportPath;
        // A marker that stays in the record if HandleObjPic sets no name, which tells that case
        // from an empty name.
        CString name = u"(unchanged)";
        // An absent option gives no value at all, so that 0 can still be passed as a conversion of
        // its own.
        const std::optional<std::int32_t> conversion =
            m_options.HasOption(ProbeKey::PictureConversion)
                ? std::optional(static_cast<std::int32_t>(m_options.GetInt(ProbeKey::PictureConversion)))
                : std::nullopt;
        // Only the low four bits of the drawing code go into the picture request: 258 (0x102)
        // gives 2, and the default 265 (0x109) gives 9.
        const int answer = HandleObjPic(
            CPropertyNode(object, u"Type Dependent Properties"), name,
            {prefix, m_options.GetInt(ProbeKey::DrawingCode) & 0xF, m_options.IsOn(ProbeKey::ShortNames), conversion});
        Record(u"picture %d %s", answer, name);
        // A drawing without a picture yields no stream, and then no ".stream" file is written.
        if (const CComPtr<IStream> stream = GetDrawingStream(object))
            WritePictureFile(*stream, m_sExportPath + object.GetString(u"Identifier") + u".stream");
    }

    CProbeOptions m_options{*this};
    CStringList m_listCalls;
};

template <int kPosition, bool kLacksWhatItNeeds = false>
CComPtr<IRvXExport> Create()
{
    // Each set of template arguments has its own pair of statics, made on the first call, so
    // Create<21> keeps the name "PROBE21" for itself. The name comes first because the profile is
    // initialised from it, and both outlive the exporters built here.
    static const CString name = Format(u"PROBE%d", kPosition);
    static const CExporterProfile profile{.name = name, .tracePrefix = u"Probe"};
    return MakeCom<CExportTypeProbe>(profile, kLacksWhatItNeeds);
}

// Kinds at 2 and 13 lack what they need and are passed over; at 7 the same is not looked at.
constexpr CExporterKind kProbes[] = {
    {0, Create<0>},       {2, Create<2, true>, true},   {3, Create<3>},
    {7, Create<7, true>}, {13, Create<13, true>, true}, {21, Create<21>},
};
} // namespace

CExporterTable GetExporterTable()
{
    return kProbes;
}
