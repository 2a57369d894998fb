/*
 * Extends the file dialog with boxes for showing, mailing and signing the result, a button for the
 * export options and notes. It has two layouts: controls added one by one, or an old-style
 * template from the resources. The constructor picks one and OnInitDialog builds it before the
 * base class initialises. The boxes' states are read back when the window is destroyed, so the
 * caller finds them in the members after DoModal.
 */
#include "frame/dialogs/destination_dialog.h"

#include "frame/exporter.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace
{
constexpr int kOldStyleTemplate = 201;

enum ControlId
{
    kDeliveryGroup = 100,
    kOptionsButton = 101,
    kFirstNote = 114,
    kSecondNoteFrame = 115,
    kSecondNote = 116,
    kShowResultBox = 140,
    kSendAsMailBox = 141,
    kSignBox = 142,
    kSignGroup = 200,
    kNoteGroup = 300
};

// Only the first id is written out and the rest count on to 1034, so an id inserted between them
// would shift the later ones off their texts.
enum TextId
{
    kShowResultText = 1031,
    kSendAsMailText,
    kSignText,
    kOptionsText
};

// Read per program, under a key ending in the program file's name; only the value "T" forces the
// old style.
bool IsOldStyleForced()
{
    const CString key = u"SOFTWARE\\vornik\\VRNKCTL\\" + GetFileNameFromPath(GetProgramFileName(), false);
    return RegQueryValue(HKEY_CURRENT_USER, key, u"ForceOldFileDlg") == u"T";
}
} // namespace

// The old style needs both the forcing value and template 201; if the template is missing, the new
// style is used even when forced.
CExpDlgDestSelect::CExpDlgDestSelect(CString firstNote, CString secondNote, CRvxExporter& exporter,
                                     const CRvExportOptions& options, OPENFILENAME settings, HWND parent)
    : CFileDialog(std::move(settings), parent), m_sFirstNote(std::move(firstNote)),
      m_sSecondNote(std::move(secondNote)), m_exporter(exporter), m_options(options),
      m_bNewStyle(!IsOldStyleForced() || !FindDialogTemplate(GetResourceHandle(), kOldStyleTemplate))
{
}

CString CExpDlgDestSelect::GetFolder() const
{
    return GetFolderFromPath(GetPathName());
}

CString CExpDlgDestSelect::GetFileName() const
{
    return GetFileNameFromPath(GetPathName());
}

void CExpDlgDestSelect::OnInitDialog()
{
    m_bNewStyle ? CustomizeDialog() : AddOldStyleTemplate();
    CFileDialog::OnInitDialog();
}

void CExpDlgDestSelect::CustomizeDialog()
{
    // A text that the resource module lacks leaves the label before it in place.
    CString label;
    const auto add = [&](int id, ControlKind kind, int text) -> CControl&
    {
        // If text 1032 is missing, box 141 repeats text 1031; if 1031 is missing too, its label is
        // empty.
        label = LoadString(GetResourceHandle(), text).value_or(label);
        return AddControl({id, kind, label});
    };
    AddControl({kDeliveryGroup, ControlKind::Group, {}});
    add(kShowResultBox, ControlKind::CheckBox, kShowResultText);
    add(kSendAsMailBox, ControlKind::CheckBox, kSendAsMailText);
    AddControl({kSignGroup, ControlKind::Group, {}});
    add(kSignBox, ControlKind::CheckBox, kSignText);
    add(kOptionsButton, ControlKind::Button, kOptionsText).visible =
        m_options.IsExactly(Key::OptionsButtonAvailable, u"1") && m_exporter.SupportsConfigDialog();
    if (!m_sSecondNote.empty())
    {
        AddControl({kNoteGroup, ControlKind::Group, {}});
        AddControl({kSecondNote, ControlKind::Label, m_sSecondNote});
    }
    // Looks the boxes up by id, so they must have been added by now.
    ShowAvailableBoxes();

    // Replaces the values that AskDestination set before DoModal; in this layout only an exact "1"
    // ticks a box.
    m_bShowResult = m_options.IsExactly(Key::ShowResult, u"1");
    m_bSendAsMail = m_options.IsExactly(Key::SendAsMail, u"1");
    m_bSign = m_options.IsExactly(Key::SignResult, u"1");
}

void CExpDlgDestSelect::AddOldStyleTemplate()
{
    // Dereferenced without a test because the constructor chooses this layout only if the template
    // was found.
    for (const CControlTemplate& control : FindDialogTemplate(GetResourceHandle(), kOldStyleTemplate)->controls)
        AddControl(control);
    if (!m_sFirstNote.empty())
        Item(kFirstNote).text = m_sFirstNote;
    // Visibility comes first, since closing the gaps depends on which boxes are hidden.
    ShowAvailableBoxes();
    CloseGapsBetweenBoxes();
    // With no second note, the dialog is cut off at the left edge of that note's frame.
    if (m_sSecondNote.empty())
        GetRect().right = Item(kSecondNoteFrame).rect.left;
    else
        Item(kSecondNote).text = m_sSecondNote;
}

void CExpDlgDestSelect::ShowAvailableBoxes()
{
    Item(kShowResultBox).visible = m_options.IsExactly(Key::ShowResultAvailable, u"1");
    Item(kSendAsMailBox).visible = m_options.IsExactly(Key::SendAsMailAvailable, u"1");
    Item(kSignBox).visible = m_options.IsExactly(Key::SignResultAvailable, u"1") && m_exporter.IsSignatureAvailable();
}

void CExpDlgDestSelect::CloseGapsBetweenBoxes()
{
    // Measured before a box moves. With tops at 10, 30 and 50 and the mail box hidden, the step is
    // 20: the sign box rises to 30 and the dialog loses 20 at the bottom.
    const std::int64_t rowStep = Item(kSendAsMailBox).rect.top - Item(kShowResultBox).rect.top;
    std::int64_t gap = 0;
    for (const int id : {kShowResultBox, kSendAsMailBox, kSignBox})
    {
        CControl& box = Item(id);
        box.rect.top -= gap;
        box.rect.bottom -= gap;
        // Added after the box itself has moved, so a hidden box shifts only those below it.
        if (!box.visible)
            gap += rowStep;
    }
    GetRect().bottom -= gap;
}

void CExpDlgDestSelect::DoDataExchange(CDataExchange& exchange)
{
    exchange.Check(kShowResultBox, m_bShowResult);
    exchange.Check(kSendAsMailBox, m_bSendAsMail);
    exchange.Check(kSignBox, m_bSign);
}

void CExpDlgDestSelect::OnCommand(int id)
{
    if (id == kOptionsButton)
        m_exporter.OptionsDialog(GetActiveWindow());
    else
        CFileDialog::OnCommand(id);
}

void CExpDlgDestSelect::OnTypeChange()
{
    if (!m_bNewStyle)
        Item(kFileNameField).text.clear();
}

void CExpDlgDestSelect::OnDestroy()
{
    // The last moment at which the controls can still be read into the members. It runs on
    // cancelling as well, where AskDestination ignores them.
    UpdateData(true);
}
