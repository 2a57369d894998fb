// The controls of a dialog, as data. A presenter shows them; see dialog.h.
#pragma once

#include "platform/types.h"

enum class ControlKind
{
    Label,       ///< shows `text`
    Group,       ///< a heading, in `text`
    CheckBox,    ///< `value` is 0 or 1
    RadioButton, ///< `value` is 0 or 1; neighbouring radio buttons exclude one another
    Button,
    Edit,         ///< holds `text`
    Password,     ///< holds `text`, which is never shown
    DropDownList, ///< `value` is the index of the selected item, or -1
    ComboBox,     ///< a drop-down list that also takes any `text`
    Slider        ///< `value` lies between `minimum` and `maximum`
};

/// The state bits of a named control group.
namespace GroupState
{
constexpr int Off = 0;
constexpr int Visible = 1;
constexpr int Enabled = 2;
constexpr int Locked = 4;
constexpr int On = Visible | Enabled;
} // namespace GroupState

struct CControlTemplate
{
    int id;
    ControlKind kind;
    CStringView label;
    CStringView group = {}; ///< the named control group that it belongs to
    CRect rect = {};        ///< when empty, the control takes the next row
};

struct CDialogTemplate
{
    int id;
    CStringView title;
    std::vector<CControlTemplate> controls;
};

struct CControl
{
    int id = 0;
    ControlKind kind = ControlKind::Label;
    CString label;
    CString text;
    int value = 0;
    CStringList items;
    int minimum = 0, maximum = 100;
    bool enabled = true, visible = true;
    CString group;
    int groupState = GroupState::On;
    CRect rect;
    bool holdsPath = false; ///< `text` is a path, which a presenter shows as ShownPath does

    bool IsShown() const { return visible && (groupState & GroupState::Visible); }
    bool IsOperable() const { return visible && enabled && groupState == GroupState::On; }

    /// Selects an item and takes its text; an index outside the list selects nothing.
    void Select(int index);

    /// The index of the first item that begins with the text, in any letter case; -1 when there is none.
    int FindItem(CStringView prefix) const;
};
