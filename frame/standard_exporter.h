#pragma once

#include "frame/exporter.h"
#include "frame/options/export_options.h"
#include "platform/files.h"

class CBaseDialog;

/// An exporter's particulars. Texts and the icon are ids in the resource module.
struct CExporterProfile
{
    CStringView name;
    CStringView tracePrefix; ///< of its steps: "XML" gives "XML:OnBeginExporting()"
    int descriptionText = 0;
    int icon = 0;
    int filterText = 0;
    int filterTextWithZIP = 0; ///< 0 when the filter is always the same

    /// The numeric options that it answers with 1.
    std::vector<int> optionsSwitchedOn = {};

    /// Whether it answers the resolution, colour depth and quality that ReadPictureSettings last read.
    bool answersPictureSettings = true;

    /// Whether SetParameters and GetParameters have trace lines.
    bool tracesParameters = true;

    /// The entering line of the begin step, when it is not "<prefix>:OnBeginExporting()".
    CStringView beginStepEntry = {};
};

/// How an exporter asks for its destination.
struct CDestinationRules
{
    int firstNoteText = 0, secondNoteText = 0; ///< 0 for no note
    CStringView extension;                     ///< of the file that goes into an archive, when it has no name yet
    bool offersSigning = false;

    /// After an export into an archive chosen in the dialog, "Export.Path" names the folder that it named before, or
    /// the archive's folder where it named none, instead of the temporary folder.
    bool keepsPathAfterZIP = false;

    /// The extension that a chosen file takes, when it is no archive; empty keeps the user's.
    CStringView fileExtension = {};
};

struct CDestination
{
    CString folder, file;
    CString defaultExtension = {};
    int filterIndex = 1;

    bool IsZIP() const;
};

enum class DeliveryStep
{
    Sign,
    ZIP,
    Notice,
    Mail,
    Open
};

/// What an end step does with the finished result. Each step runs only when its option asks for it.
struct CDeliveryPlan
{
    std::vector<DeliveryStep> steps;

    /// A failed signature always ends the delivery, and a failed mail never does.
    bool stopsAfterFailedZIP = false;

    /// Whether the result is opened with "Export.Path" as the working folder.
    bool opensInExportPath = true;
};

/// An exporter with an option store: everything that the exporters do alike, steered by their particulars.
///
/// A derived class holds its store as a member, calls its SetDefaultValues in its constructor and hands it out
/// through Options.
class CStandardExporter : public CRvxExporter
{
public:
    virtual CRvExportOptions& Options() = 0;
    const CRvExportOptions& Options() const { return const_cast<CStandardExporter*>(this)->Options(); }

    CString OnGetName() const override { return CString(m_pProfile->name); }
    CString OnGetDescription() const override { return LoadResourceText(m_pProfile->descriptionText); }

    int GetResolution() const { return m_nResolution; }

    /// The name of the character set in which the markup formats are written.
    static CStringView GetCharset() { return u"UTF-8"; }

    /// An object's picture file is staged among the pages' files: it takes its place with them, or goes with a failed
    /// export. One in the export's own staging folder is written there, where what packs it reads it by its name.
    CString GetPictureFilePath(CStringView target) override;

protected:
    /// The profile outlives the exporter.
    explicit CStandardExporter(const CExporterProfile& profile) : m_pProfile(&profile) {}
    ~CStandardExporter() override { ReleaseStagingFolder(); }

    HICON OnGetIcon() override;
    CString OnGetFileFilter() const override;
    HRESULT OnGetOption(int id, std::intptr_t& value) override;
    HRESULT OnGetOptionString(CStringView key, CString& value) override;
    HRESULT OnSetOptionString(CStringView key, CStringView value) override;
    int SetParameters(CStringArchive& archive) override;
    int GetParameters(CStringArchive& archive) override;

    // Entering and leaving a step.

    /// Traces "<prefix>:<call>", runs the body through CatchFailures, and traces and answers its result.
    int RunStep(CStringView call, const std::function<int()>& body);

    /// The begin step: dumps the options first, and counts the export as started when the body succeeds.
    int RunBeginStep(const std::function<int()>& body);

    /// The end step. The body runs only for a started export; it still has to look at the last error.
    int RunEndStep(const std::function<int()>& body);

    /// Traces a request for a delivery code and the answer to it.
    int TraceVerbosity(int request, CStringView subtype, const std::function<int()>& answer) const;

    /// Runs the dialog on the options bound to it: S_OK when confirmed, else E_FAIL. The entry line is a format
    /// that takes the parent window; without one nothing is traced.
    HRESULT RunOptionsDialog(CBaseDialog& dialog, CStringView entryLine = {});

    void ReadPictureSettings();

    /// The option's value, or "Ravora Report" when it is empty.
    CString GetTitle(CStringView key) const;

    // The destination (delivery/destination.cpp).

    /// All of the steps below in their order. False, with last error -99, when the user cancels.
    bool ChooseDestination(const CDestinationRules& rules);

    /// Sets the quiet flag and answers whether the destination is known without asking.
    bool ReadQuietMode();
    CDestination ProposeDestination() const;

    /// Runs the dialog and stores its check boxes. Nothing, with last error -99, when the user cancels.
    std::optional<CDestination> AskDestination(const CDestinationRules& rules, const CDestination& proposal);
    void StoreDestination(const CDestinationRules& rules, const CDestination& choice);

    /// Gives "Export.Path" its trailing separator and makes it the export's folder.
    void SettleExportPath();

    /// "Export.Path" followed by "Export.File".
    CString GetTargetPath() const;

    // The files of the pages.

    /// Where a page's own file is to be written: under a hidden name beside it, from which it takes its place when the
    /// export delivers, once every page is written. An export that fails leaves the earlier files of those names as
    /// they were. The same target answers the same file. A result file listed under the hidden name is listed under
    /// the target's once it is in place.
    const CString& StagePageFile(CStringView target) { return m_pageFiles.Add(target); }

    /// A folder of this export's own in the temporary folder, where a text device, which puts each page's file in its
    /// place as soon as it is written, writes the pages of a file destination instead; StageDevicePage then stages
    /// each among the pages' files. The end of the export takes it away. Throws CFileException.
    const CString& OpenDevicePageFolder();

    /// Stages a page's file that the device wrote into that folder under the same name in `targetFolder`, as
    /// StagePageFile does, and answers its target. Throws CFileException, naming the target.
    CString StageDevicePage(CStringView written, CStringView targetFolder);

    /// The target of a page's file that StagePageFile answered; any other path as it is.
    CString GetPageFileTarget(CStringView file) const { return m_pageFiles.GetTargetOf(file); }

    /// Puts the pages' files in their places. Throws CFileException for one that cannot take its place.
    void PlacePageFiles();

    // Delivery (delivery/delivery.cpp).

    /// `output` is the file to open; signing and packing replace it by what they make.
    int Deliver(const CDeliveryPlan& plan, CString output);

    /// For an end step that works on the file between signing and the rest. False, with the last error set, on failure.
    bool SignIfAsked(CString& output);

    // Staging the files of an archive chosen in the dialog (delivery/staging_folder.cpp).

    /// A folder of this export's own below the temporary folder, where the files that go into an archive chosen in
    /// the dialog, or into a container, are made, so that they never take the place of a file beside it; what is left
    /// of them goes to `targetFolder`. Where the folder stands for "Export.Path", that names `targetFolder` once
    /// packing is over and `pathAfterwards` after the export; without `pathAfterwards` "Export.Path" is left as it
    /// is. Delivery takes the folder away.
    CString CreateStagingFolder(CStringView targetFolder, std::optional<CString> pathAfterwards);
    bool HasStagingFolder() const { return !m_sStagingFolder.empty(); }

    /// At the end of an export: takes away a staging folder that is left, and where it stood for "Export.Path", that
    /// names the temporary folder again. An end step that does not run through RunEndStep calls it last.
    void EndStaging();

    const CExporterProfile* m_pProfile;
    bool m_bExportStarted = false;
    int m_nResolution = 0, m_nJPEGQuality = 0, m_nBitsPerPixel = 0;

private:
    int TransferParameters(CStringView call, CStringArchive& archive);
    int RunDeliverySteps(const CDeliveryPlan& plan, CString& output);
    bool PackIfAsked(CString& output);
    bool MailIfAsked();
    void OpenIfAsked(const CDeliveryPlan& plan, const CString& output) const;

    /// Leaves nothing in the staging folder: what packing did not take goes beside the archive, never over a file
    /// there, and the result-file list and the follower, a file or a pattern of page files inside the folder, follow
    /// it.
    void ReleaseStagingFolder(CString* follower = nullptr);

    /// Once packing is over: releases the staging folder, and the rest of the delivery works in the archive's folder.
    void SettleStagedResults(CString& output);

    /// Moves the trace dumps out of the staging folder into the archive's.
    void KeepTraceDumps() const;

    /// The staging folder, and the folder of its archive from its making to the end of the export; empty while there
    /// is none.
    CString m_sStagingFolder, m_sStagingTarget;

    /// What "Export.Path" names after the export, where the staging folder stands for it.
    std::optional<CString> m_sPathAfterStaging;

    CReplacementSet m_pageFiles;
    CString m_sDevicePageFolder;

    void CloseDevicePageFolder();
    /// Removes the pages' files that have not taken their places, and the device's folder.
    void DropPageFiles();

    std::unique_ptr<CIcon> m_pIcon;
};
