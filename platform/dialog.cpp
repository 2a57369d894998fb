/*
 * Runs a modal dialog over controls held in memory: DoModal opens it, a presenter feeds user
 * actions to Dispatch, and Apply turns them into a control's new value or text before the virtual
 * handlers hear of them. The shared state is m_nResult, where 0 means open; it starts as IDCANCEL,
 * so Dispatch refuses messages until DoModal has begun. CDataExchange copies members to controls
 * in OnInitDialog and back in OnOK, a step that cancelling leaves out.
 */
#include "platform/dialog.h"

#include "platform/errors.h"
#include "platform/format.h"

namespace
{
constexpr std::int64_t kRowHeight = 14;
constexpr std::int64_t kRowWidth = 240;

bool IsList(ControlKind kind)
{
    return kind == ControlKind::DropDownList || kind == ControlKind::ComboBox;
}
} // namespace

CDialog::CDialog(const CDialogTemplate* dialogTemplate, HWND parent) : m_hParent(parent)
{
    if (!dialogTemplate)
        return;
    m_nTemplateId = dialogTemplate->id;
    m_sTitle = dialogTemplate->title;
    for (const CControlTemplate& control : dialogTemplate->controls)
        AddControl(control);
}

CControl& CDialog::AddControl(const CControlTemplate& control)
{
    // A deque keeps references to its elements valid while more are added at the end, so the
    // returned reference survives later calls.
    CControl& added = m_controls.emplace_back(
        CControl{.id = control.id, .kind = control.kind, .group = CString(control.group), .rect = control.rect});
    const bool isStatic = control.kind == ControlKind::Label || control.kind == ControlKind::Group;
    (isStatic ? added.text : added.label) = control.label;
    if (IsList(control.kind))
        added.value = -1;
    // A control without an area gets a full-width row under the earlier rows of this kind: the
    // first is {0, 0, 240, 14}, the second {0, 14, 240, 28}. Controls that bring their own
    // rectangle do not move m_nNextRow.
    if (!added.rect.HasArea())
    {
        added.rect = {0, m_nNextRow, kRowWidth, m_nNextRow + kRowHeight};
        m_nNextRow += kRowHeight;
    }
    m_rect.right = std::max(m_rect.right, added.rect.right);
    m_rect.bottom = std::max(m_rect.bottom, added.rect.bottom);
    return added;
}

CControl* CDialog::FindItem(int id)
{
    const auto found = std::ranges::find(m_controls, id, &CControl::id);
    return found == m_controls.end() ? nullptr : &*found;
}

CControl& CDialog::Item(int id)
{
    CControl* control = FindItem(id);
    if (!control)
        throw CException(Format(u"Dialog %d has no control %d.", m_nTemplateId, id));
    return *control;
}

void CDialog::EnableItems(std::initializer_list<int> ids, bool enabled)
{
    for (const int id : ids)
        Item(id).enabled = enabled;
}

int CDialog::DoModal()
{
    if (m_controls.empty())
        return -1;
    m_nResult = 0;
    OnInitDialog();
    if (IDialogPresenter* presenter = GetDialogPresenter())
        presenter->Present(*this);
    // Without a presenter, or when it returns before a result is set, the dialog counts as
    // cancelled; it is therefore closed by the time OnDestroy runs.
    if (IsOpen())
        m_nResult = IDCANCEL;
    OnDestroy();
    return m_nResult;
}

bool CDialog::Dispatch(const CDialogMessage& message)
{
    if (!IsOpen() || PreTranslateMessage(message))
        return false;
    if (message.id == IDOK || message.id == IDCANCEL)
    {
        if (message.id == IDCANCEL || OnOK())
            m_nResult = message.id;
        return !IsOpen();
    }

    CControl* control = FindItem(message.id);
    if (!control || !control->visible || !control->enabled || !Apply(*control, message))
        return false;
    if (control->kind == ControlKind::Slider)
        OnHScroll(message.id);
    else
        OnCommand(message.id);
    return true;
}

bool CDialog::Apply(CControl& control, const CDialogMessage& message)
{
    if (message.text)
    {
        if (control.kind != ControlKind::Edit && control.kind != ControlKind::Password &&
            control.kind != ControlKind::ComboBox)
            return false;
        // Typed text belongs to no list item, so the index goes back to -1.
        control.value = -1;
        control.text = *message.text;
        return true;
    }
    switch (control.kind)
    {
    case ControlKind::CheckBox:
        control.value = message.value != 0;
        return true;
    case ControlKind::RadioButton:
        ClearRadioNeighbours(control.id);
        control.value = 1;
        return true;
    case ControlKind::DropDownList:
    case ControlKind::ComboBox:
        if (message.value < 0 || message.value >= std::ssize(control.items))
            return false;
        control.Select(message.value);
        return true;
    case ControlKind::Slider:
        control.value = std::clamp(message.value, control.minimum, control.maximum);
        return true;
    default:
        return control.kind == ControlKind::Button;
    }
}

// A radio group is the unbroken run of radio buttons around the given one, so the order in
// m_controls decides the groups. In Label, Radio, Radio, Button, Radio, choosing the third control
// clears the second and third but not the fifth. The id must exist, as it does when Apply calls.
void CDialog::ClearRadioNeighbours(int id)
{
    auto control = std::ranges::find(m_controls, id, &CControl::id);
    while (control != m_controls.begin() && std::prev(control)->kind == ControlKind::RadioButton)
        --control;
    for (; control != m_controls.end() && control->kind == ControlKind::RadioButton; ++control)
        control->value = 0;
}

void CDialog::OnInitDialog()
{
    UpdateData(false);
}

bool CDialog::OnOK()
{
    UpdateData(true);
    return true;
}

void CDialog::UpdateData(bool toMembers)
{
    CDataExchange exchange(*this, toMembers);
    DoDataExchange(exchange);
}

void CDataExchange::Check(int id, int& member) const
{
    if (IsSaving())
        member = Item(id).value;
    else
        Item(id).value = member != 0;
}

void CDataExchange::Text(int id, CString& member) const
{
    CControl& control = Item(id);
    if (IsSaving())
    {
        member = control.text;
        return;
    }
    // A text that is not among the items gives items.size(), one past the last index. A combo box
    // gets its text after Select, so it ends up with the member's text either way.
    if (IsList(control.kind))
        control.Select(static_cast<int>(std::ranges::find(control.items, member) - control.items.begin()));
    if (control.kind != ControlKind::DropDownList)
        control.text = member;
}

void CDataExchange::Index(int id, int& member) const
{
    if (IsSaving())
        member = Item(id).value;
    else
        Item(id).Select(member);
}

void CDataExchange::Slider(int id, int& member) const
{
    CControl& slider = Item(id);
    if (IsSaving())
        member = slider.value;
    else
        slider.value = std::clamp(member, slider.minimum, slider.maximum);
}

// The position in ids is the member's value: with ids {10, 11, 12}, loading 1 sets only control
// 11, and saving with 12 selected gives 2.
void CDataExchange::Radio(std::initializer_list<int> ids, int& member) const
{
    for (int index = 0; const int id : ids)
    {
        if (!IsSaving())
            Item(id).value = member == index;
        else if (Item(id).value)
        {
            member = index;
            return;
        }
        ++index;
    }
}
