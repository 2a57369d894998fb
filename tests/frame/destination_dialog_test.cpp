/*
 * Drives the destination dialog of an export through a scripted user. A test first hands m_user a
 * function; the export then shows the dialog, and the function inspects its items and dispatches
 * input while the export waits. After that the test compares the outcome, the options and the
 * files with what was chosen. Both dialog styles are covered, as are archives that cannot be
 * written and the choice of the window that owns the dialog.
 */
#include "platform/file_dialog.h"
#include "platform/window.h"
#include "tests/support/export_test.h"

using testing::ElementsAre;

namespace
{
// The ids by which the tests find the dialog's items. kAllInOneFileBox is the exception: it
// belongs to the options dialog that kOptionsButton opens.
enum Control
{
    kOptionsButton = 101,
    kFirstNote = 114,
    kSecondNote = 116,
    kShowResultBox = 140,
    kSendAsMailBox = 141,
    kSignBox = 142,
    kAllInOneFileBox = 109,
};

/// The destination dialog as the XML exporter's begin step shows it.
class DestinationDialog : public CExportTest
{
protected:
    DestinationDialog() : CExportTest("XML") {}

    // The setting selects the old style, so it has to be in the registry before the export shows
    // its dialog.
    void ForceOldStyle() const
    {
        SetRegistry("[HKEY_CURRENT_USER\\SOFTWARE\\vornik\\VRNKCTL\\frame_tests]\nForceOldFileDlg=T\n");
    }

    // With Quiet at 0 the dialog appears. Signing is offered in every case, yet its box stays
    // hidden in these tests, so an available option alone does not show it.
    static Options Offering(const std::string& showResult, const std::string& sendAsMail)
    {
        return {{"Export.Quiet", "0"},
                {"Export.ShowResultAvailable", showResult},
                {"Export.SendAsMailAvailable", sendAsMail},
                {"Export.SignResultAvailable", "1"},
                {"Export.OptionsButtonAvailable", "1"},
                {"Export.SaveAsZIPAvailable", "1"}};
    }

    // Entry 0 of the type list is the plain file and entry 1 the archive; with entry 1 the typed
    // name "packed" becomes packed.zip.
    static void Choose(CDialog& dialog, const std::string& folder, const std::string& file, int type = 0)
    {
        EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileTypeList, type}));
        EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFolderField, 0, FromUtf8(folder)}));
        EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileNameField, 0, FromUtf8(file)}));
    }

    /// The user chooses the archive "out/packed.zip", which a folder of that name keeps from being written, and asks
    /// for the result to be opened; the test viewer notes what it is asked to open.
    void ChooseArchiveThatCannotBeWritten()
    {
        InstallViewer();
        std::filesystem::create_directories(Path("out/packed.zip"));
        // The name is already taken by the folder, so a question about replacing it must not keep
        // OK from closing the dialog.
        m_user.m_nAnswerToQuestions = IDYES;
        m_user.Expect(
            [this](CDialog& dialog)
            {
                Choose(dialog, Path("out"), "packed", 1);
                dialog.Dispatch({kShowResultBox, 1});
                EXPECT_TRUE(dialog.Dispatch({IDOK}));
            });
    }
};

TEST_F(DestinationDialog, NewStyleOffersWhatIsAvailableAndOpensTheOptions)
{
    Options options = Offering("1", "0");
    // Preset so that the box starts ticked; the script unticks it, and the option must read 0
    // afterwards.
    options.push_back({"Export.ShowResult", "1"});
    std::filesystem::create_directory(Path("chosen"));
    m_user.Expect(
        [&](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(kShowResultBox).label, u"Open the result");
            EXPECT_TRUE(dialog.Item(kShowResultBox).IsShown());
            EXPECT_EQ(dialog.Item(kShowResultBox).value, 1);
            EXPECT_FALSE(dialog.Item(kSendAsMailBox).IsShown());
            EXPECT_FALSE(dialog.Item(kSignBox).IsShown()) << "no signature product is installed";
            EXPECT_EQ(dialog.Item(kOptionsButton).label, u"Options...");
            EXPECT_THAT(ToUtf8(dialog.Item(kSecondNote).text), testing::HasSubstr("%d"));
            EXPECT_EQ(dialog.FindItem(kFirstNote), nullptr) << "the first note is the old style's";
            EXPECT_EQ(dialog.Item(CFileDialog::kFileNameField).text, u"r.xml");

            // The options dialog opens within the dispatch of the button, so its answer has to be
            // ready before that line.
            m_user.ExpectAndConfirm({{kAllInOneFileBox, 0}});
            EXPECT_TRUE(dialog.Dispatch({kOptionsButton}));
            EXPECT_TRUE(dialog.Dispatch({kShowResultBox, 0}));
            Choose(dialog, Path("chosen"), "page.xml");
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    const CExportOutcome outcome = Export(NumberedPagesReport(2), "r.xml", options);
    ASSERT_THAT(outcome, Succeeds());
    // With the single file switched off in the options, each page gets its own: the first takes
    // the chosen name and the second its number. The names are relative to "out", hence the "../".
    EXPECT_THAT(NamesOf(outcome), ElementsAre("../chosen/page.xml", "../chosen/00000002.xml"));
    EXPECT_EQ(Get("Export.ShowResult") + Get("Export.AllInOneFile"), "00");
    EXPECT_EQ(Get("Export.File"), "page.xml");
}

TEST_F(DestinationDialog, ArchiveChosenInTheDialogHoldsTheExport)
{
    m_user.Expect(
        [&](CDialog& dialog)
        {
            // The user names only the archive; the export inside keeps the name r.xml that it was
            // started with.
            Choose(dialog, Path("out"), "packed", 1);
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    const CExportOutcome outcome = Export(NumberedPagesReport(1), "r.xml", Offering("1", "1"));
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("packed.zip"));
    EXPECT_EQ(Get("Export.SaveAsZIP") + " " + Get("Export.ZIPFile"), "1 packed.zip");
    EXPECT_THAT(OutputOf({"unzip", "-Z1", "out/packed.zip"}), testing::HasSubstr("r.xml"));
}

TEST_F(DestinationDialog, ArchiveChosenInTheDialogHasTheDumpsOfATracedExportBesideIt)
{
    m_user.Expect(
        [&](CDialog& dialog)
        {
            Choose(dialog, Path("out"), "packed", 1);
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    StartTracing();
    ASSERT_THAT(Export(NumberedPagesReport(2), "r.xml", Offering("1", "1")), Succeeds());
    // The dumps stay outside the archive: one numbered 0, then one for each of the two pages.
    EXPECT_THAT(List("out"), ElementsAre("0000000p.log", "0000001p.log", "0000002p.log", "packed.zip"));
    EXPECT_THAT(Read("out/0000002p.log"), testing::HasSubstr("Page 2"));
    // Whatever the export kept in the temporary folder must be gone at its end.
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(DestinationDialog, ArchiveChosenInTheDialogThatCannotBeWrittenLeavesTheResultOpenedBesideIt)
{
    ChooseArchiveThatCannotBeWritten();
    const CExportOutcome outcome = Export(NumberedPagesReport(1), "r.xml", Offering("1", "1"));
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.xml"));
    // The export reports failure, yet the user's wish to open the result holds for the file left
    // in "out".
    EXPECT_EQ(WaitForOpened(), Path("out/r.xml") + "\n");
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(DestinationDialog, ArchiveChosenInTheDialogThatCannotBeWrittenLeavesThePagesOpenedBesideIt)
{
    ChooseArchiveThatCannotBeWritten();
    Options options = Offering("1", "1");
    // One file per page, so the pattern p%d.xml yields p1.xml and p2.xml, and the viewer gets the
    // first of them.
    options.push_back({"Export.AllInOneFile", "0"});
    const CExportOutcome outcome = Export(NumberedPagesReport(2), "p%d.xml", options);
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    EXPECT_THAT(NamesOf(outcome), ElementsAre("p1.xml", "p2.xml"));
    EXPECT_EQ(WaitForOpened(), Path("out/p1.xml") + "\n");
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(DestinationDialog, AsksBeforeReplacingAFileAndRefusesAMissingFolder)
{
    Write("out/taken.xml", "keep");
    m_user.m_nAnswerToQuestions = IDNO;
    m_user.Expect(
        [&](CDialog& dialog)
        {
            Choose(dialog, Path("missing"), "r.xml");
            // A refused OK answers false and leaves the dialog open, so the same script can go on
            // and choose again.
            EXPECT_FALSE(dialog.Dispatch({IDOK}));
            Choose(dialog, Path("out"), "taken.xml");
            EXPECT_FALSE(dialog.Dispatch({IDOK})) << "the user would not replace the file";
            // The answer changes while the dialog is open; the same choice is then accepted, and
            // the existing file is replaced.
            m_user.m_nAnswerToQuestions = IDYES;
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    ASSERT_THAT(Export(NumberedPagesReport(1), "r.xml", Offering("1", "1")), Succeeds());
    // One message for each of the three presses of OK: the missing folder, the question answered
    // no, and the same question answered yes.
    EXPECT_THAT(m_user.m_listMessages, ElementsAre(testing::MatchesRegex("The folder .*missing.? does not exist\\."),
                                                   "taken.xml already exists. Do you want to replace it?",
                                                   "taken.xml already exists. Do you want to replace it?"));
    EXPECT_THAT(Read("out/taken.xml"), testing::StartsWith("<?xml"));
}

TEST_F(DestinationDialog, CancellingEndsTheExportWithNothingWritten)
{
    m_user.Expect([](CDialog& dialog) { EXPECT_TRUE(dialog.Dispatch({IDCANCEL})); });
    EXPECT_THAT(Export(NumberedPagesReport(1), "r.xml", Offering("1", "1")), FailsWith(ExportError::Cancelled));
    EXPECT_THAT(List("out"), ElementsAre());
}

TEST_F(DestinationDialog, OldStyleMovesTheBoxesItHidesOutOfTheWay)
{
    ForceOldStyle();
    struct CLayout
    {
        std::int64_t mailTop = 0, height = 0, step = 0;
    };
    // Shows the dialog once with the given boxes on offer, notes its measures and cancels, so no
    // round writes a result. The exporter is then chosen afresh for the next round.
    const auto layoutWith = [&](const std::string& showResult, const std::string& sendAsMail)
    {
        CLayout layout;
        m_user.Expect(
            [&](CDialog& dialog)
            {
                EXPECT_EQ(dialog.Item(kFirstNote).text, u"Pictures are saved in the same folder.");
                EXPECT_THAT(ToUtf8(dialog.Item(kSecondNote).text), testing::HasSubstr("%d"));
                EXPECT_EQ(dialog.FindItem(kOptionsButton), nullptr);
                EXPECT_EQ(dialog.Item(kShowResultBox).IsShown(), showResult == "1");
                EXPECT_EQ(dialog.Item(kSendAsMailBox).IsShown(), sendAsMail == "1");
                EXPECT_FALSE(dialog.Item(kSignBox).IsShown());
                // The distance from the mail box to the sign box is the height of one row. It can
                // be measured although the sign box is hidden, because the item still has its
                // place.
                layout = {dialog.Item(kSendAsMailBox).rect.top, dialog.GetRect().Height(),
                          dialog.Item(kSignBox).rect.top - dialog.Item(kSendAsMailBox).rect.top};
                EXPECT_TRUE(dialog.Dispatch({IDCANCEL}));
            });
        Export(NumberedPagesReport(1), "r.xml", Offering(showResult, sendAsMail));
        UseFormat("XML");
        return layout;
    };

    const CLayout all = layoutWith("1", "1"), mailOnly = layoutWith("0", "1"), none = layoutWith("0", "0");
    // If the rows had no distance, the comparisons below would also hold for a dialog that moves
    // nothing.
    ASSERT_GT(all.step, 0);
    EXPECT_EQ(mailOnly.mailTop, all.mailTop - all.step) << "the mail box takes the place of the first box";
    EXPECT_EQ(mailOnly.height, all.height - all.step);
    // Two boxes are hidden here, so the dialog is two rows shorter. The sign box is hidden in
    // every round and cancels out of the comparison.
    EXPECT_EQ(none.height, all.height - 2 * all.step);
}

TEST_F(DestinationDialog, OldStyleExchangesTheBoxesWithTheOptions)
{
    ForceOldStyle();
    Options options = Offering("1", "1");
    options.push_back({"Export.SendAsMail", "1"});
    m_user.Expect(
        [&](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(kSendAsMailBox).value, 1);
            // This option was not set, so its box starts unticked, while the mail box shows the 1
            // given above.
            EXPECT_EQ(dialog.Item(kShowResultBox).value, 0);
            EXPECT_TRUE(dialog.Dispatch({kSendAsMailBox, 0}));
            Choose(dialog, Path("out"), "old.xml");
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    const CExportOutcome outcome = Export(NumberedPagesReport(1), "r.xml", options);
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("old.xml"));
    EXPECT_EQ(Get("Export.SendAsMail"), "0");
}
} // namespace

namespace
{
// An engine that passes no window, or one that is gone by then, still gets the dialog in front of the user: over
// the calling thread's active window, or else over the foreground window, which another thread may own.
TEST_F(DestinationDialog, IsOwnedByTheActiveOrElseTheForegroundWindow)
{
    std::optional<CWindow> foreground;
    // Created in another thread, the window can be the foreground window without being the active
    // window of the test's thread. The optional lives outside that thread, so the window outlasts
    // it and its address can be compared.
    std::thread([&] { foreground.emplace(); }).join();
    Set(Offering("1", "1"));
    // The exporter is started directly below instead of through Export, so the options and the
    // destination have to be set by hand first.
    SetDestination(*m_pExporter, FromUtf8(Path("out/r.xml")), false);
    // Starts an export with the given window and returns the parent that the dialog reported. The
    // script runs inside ExportStart, so the owner is known before the function returns, and
    // ExportEnd closes each round before the next begins.
    const auto ownerOfTheDialog = [this](HWND window)
    {
        HWND owner = nullptr;
        m_user.Expect([&](CDialog& dialog) { owner = dialog.GetParent(); });
        m_pExporter->ExportStart(window, nullptr, nullptr);
        m_pExporter->ExportEnd();
        return owner;
    };
    EXPECT_EQ(ownerOfTheDialog(nullptr), &*foreground);
    {
        // The block limits the life of both windows: after it no active window is left, and the
        // last check falls back to the foreground window again.
        CWindow active;
        EXPECT_EQ(ownerOfTheDialog(nullptr), &active);
        CWindow host;
        // A window that exists and is passed in goes before the other two, the active one
        // included.
        EXPECT_EQ(ownerOfTheDialog(&host), &host);
    }
    // The address of a plain number serves as a handle that belongs to no window, so it has to be
    // treated as if none had been passed.
    int notAWindow = 0;
    EXPECT_EQ(ownerOfTheDialog(reinterpret_cast<HWND>(&notAWindow)), &*foreground) << "a window that is gone";
}
} // namespace
