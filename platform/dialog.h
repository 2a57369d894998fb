#pragma once

#include "platform/control.h"
#include "platform/window.h"

#include <deque>
#include <optional>

/// One action of the user: a control gets a value or a text. A button, IDOK and IDCANCEL need neither.
struct CDialogMessage
{
    int id = 0;
    int value = 0;
    std::optional<CString> text = {};
};

class CDataExchange;

/// A modal dialog whose controls live in memory.
///
/// DoModal calls OnInitDialog, hands the dialog to the host's presenter and, after OK, copies the controls back into
/// the members through DoDataExchange.
class CDialog : public CWindow
{
public:
    /// Without a template the dialog cannot be shown.
    CDialog(const CDialogTemplate* dialogTemplate, HWND parent);

    /// IDOK or IDCANCEL; -1 without a template.
    int DoModal();

    /// For the presenter. Answers false when the control does not exist, cannot be operated or refuses the value.
    bool Dispatch(const CDialogMessage& message);
    bool IsOpen() const { return m_nResult == 0; }

    HWND GetParent() const { return m_hParent; }
    const CString& GetTitle() const { return m_sTitle; }
    void SetTitle(CString title) { m_sTitle = std::move(title); }
    std::deque<CControl>& GetControls() { return m_controls; }
    CRect& GetRect() { return m_rect; }

    /// Throws CException when the template has no such control.
    CControl& Item(int id);
    CControl* FindItem(int id);
    void EnableItems(std::initializer_list<int> ids, bool enabled);

    CControl& AddControl(const CControlTemplate& control);

protected:
    /// Fills the controls from the members.
    virtual void OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}

    /// Answers true to keep the message from the dialog.
    virtual bool PreTranslateMessage(const CDialogMessage&) { return false; }

    /// After a control has changed or a button was pressed; sliders report to OnHScroll.
    virtual void OnCommand(int /*id*/) {}
    virtual void OnHScroll(int /*id*/) {}

    /// Answers false to keep the dialog open.
    virtual bool OnOK();

    /// When the dialog has closed, whatever its result.
    virtual void OnDestroy() {}

    void UpdateData(bool toMembers);

private:
    bool Apply(CControl& control, const CDialogMessage& message);
    void ClearRadioNeighbours(int id);

    int m_nTemplateId = 0;
    HWND m_hParent;
    CString m_sTitle;
    std::deque<CControl> m_controls;
    CRect m_rect;
    std::int64_t m_nNextRow = 0;
    int m_nResult = IDCANCEL;
};

/// Copies between a dialog's members and its controls, in the direction that IsSaving tells.
class CDataExchange
{
public:
    CDataExchange(CDialog& dialog, bool toMembers) : m_dialog(dialog), m_bToMembers(toMembers) {}

    /// True on the way from the controls to the members.
    bool IsSaving() const { return m_bToMembers; }
    CControl& Item(int id) const { return m_dialog.Item(id); }

    void Check(int id, int& member) const;
    void Text(int id, CString& member) const;
    void Index(int id, int& member) const;
    void Slider(int id, int& member) const;

    /// The member is the index of the selected button; it stays as it is when none is selected.
    void Radio(std::initializer_list<int> ids, int& member) const;

private:
    CDialog& m_dialog;
    bool m_bToMembers;
};
