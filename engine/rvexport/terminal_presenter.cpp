/*
 * Runs a dialog as a conversation in text lines. Each round of Present prints the controls, reads
 * one answer, turns it into a message and dispatches it, until the dialog is no longer open. The
 * numbers typed are positions in the list that ShowDialog returned for that same round, so
 * printing and reading must stay paired. Message boxes take the same path for output and input,
 * but are asked once.
 */
#include "engine/rvexport/terminal_presenter.h"

#include "platform/encoding.h"
#include "platform/format.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace
{
constexpr CStringView kPrompt = u"NUMBER to tick or press, NUMBER VALUE to change, Enter for OK, c to cancel> ";

/// Labels and messages may quote a report, whose control characters must not steer the terminal.
void Show(CStringView text)
{
    CString safe(text);
    // Newline is the only control character below space that stays; tab, carriage return and
    // escape go. The filter runs before the encoding, because the values 0x80 to 0x9F are also
    // ordinary bytes inside UTF-8 sequences.
    std::erase_if(safe, [](char16_t c) { return (c < u' ' && c != u'\n') || (c >= 0x7F && c < 0xA0); });
    std::cerr << ToUtf8(safe) << std::flush;
}

// No value means the end of the input, which callers must tell apart from an empty line: Present
// takes the first as cancel and the second as OK.
std::optional<CString> Ask(CStringView prompt)
{
    Show(prompt);
    std::string line;
    return std::getline(std::cin, line) ? std::optional(FromUtf8(line)) : std::nullopt;
}

CString AskUnseen(CStringView prompt)
{
    termios usual{};
    // Fails when the input is a pipe or a file; the terminal settings are then left alone and the
    // line is read as it is.
    const bool isTerminal = tcgetattr(STDIN_FILENO, &usual) == 0;
    termios silent = usual;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (isTerminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    const std::optional<CString> answer = Ask(prompt);
    if (isTerminal)
        tcsetattr(STDIN_FILENO, TCSANOW, &usual);
    return answer.value_or(CString());
}

CString DescribeList(const CControl& list)
{
    // Items count from 1 here, and MakeMessage subtracts 1 again, so the two must change together.
    CString text = Format(u"%s: %s", list.label, list.text);
    for (int number = 0; const CString& item : list.items)
        AppendFormat(text, u"\n        %d  %s", ++number, item);
    return text;
}

CString Describe(const CControl& control)
{
    switch (control.kind)
    {
    case ControlKind::CheckBox:
        return Format(u"[%s] %s", control.value ? u"x" : u" ", control.label);
    case ControlKind::RadioButton:
        return Format(u"(%s) %s", control.value ? u"*" : u" ", control.label);
    case ControlKind::Button:
        return Format(u"<%s>", control.label);
    case ControlKind::Password:
        // The number of stars is fixed, so the length of the password does not show.
        return Format(u"%s: %s", control.label, control.text.empty() ? u"" : u"*****");
    case ControlKind::DropDownList:
    case ControlKind::ComboBox:
        return DescribeList(control);
    case ControlKind::Slider:
        return Format(u"%s: %d (%d to %d)", control.label, control.value, control.minimum, control.maximum);
    default:
    {
        // With neither label nor text the result is empty, and ShowDialog leaves such a control
        // out.
        const CString text = control.holdsPath ? ShownPath(control.text) : control.text;
        return control.label.empty() ? text : Format(u"%s: %s", control.label, text);
    }
    }
}

/// Answers the controls that can be operated, in the order of their numbers.
std::vector<const CControl*> ShowDialog(CDialog& dialog)
{
    std::vector<const CControl*> numbered;
    Show(Format(u"\n== %s ==\n", dialog.GetTitle()));
    for (const CControl& control : dialog.GetControls())
    {
        const CString line = Describe(control);
        // A control that starts at or beyond the right edge counts as out of sight: with the edge
        // at 300, one at 299 is listed and one at 300 is not.
        if (!control.IsShown() || line.empty() || control.rect.left >= dialog.GetRect().right)
            continue;
        if (control.kind == ControlKind::Label || control.kind == ControlKind::Group)
            Show(Format(u"     %s\n", line));
        else if (!control.IsOperable())
            Show(Format(u"  -  %s\n", line.substr(0, line.find(u'\n'))));
        else
        {
            // Added before it is printed, so that the size is already its number, from 1. The list
            // holds addresses of the dialog's controls and serves for one round only.
            numbered.push_back(&control);
            Show(Format(u"%3d  %s\n", numbered.size(), line));
        }
    }
    return numbered;
}

CDialogMessage MakeMessage(const CControl& control, CStringView value)
{
    const int number = ToInt(value);
    switch (control.kind)
    {
    case ControlKind::CheckBox:
        // A bare number flips the box: "3" turns a ticked box 3 off, while "3 1" sends the 1 as
        // given.
        return {control.id, value.empty() ? !control.value : number};
    case ControlKind::Password:
        return {control.id, 0, value.empty() ? AskUnseen(control.label + u": ") : CString(value)};
    case ControlKind::DropDownList:
    case ControlKind::ComboBox:
        // With five items, "2 3" picks the item at index 2 of control 2. "2 9" matches no item and
        // falls through, to be sent as the text "9".
        if (number >= 1 && number <= std::ssize(control.items))
            return {control.id, number - 1};
        [[fallthrough]];
    case ControlKind::Edit:
        return {control.id, 0, CString(value)};
    default:
        return {control.id, number};
    }
}
} // namespace

void CTerminalPresenter::Present(CDialog& dialog)
{
    while (dialog.IsOpen())
    {
        const std::vector<const CControl*> controls = ShowDialog(dialog);
        const CString answer(Trim(Ask(kPrompt).value_or(u"c")));
        const int number = ToInt(answer);
        // For "4 New York" the view starts at the space and is trimmed to "New York". Without a
        // space, find gives npos, which substr would reject with an exception; the minimum makes
        // it an empty value.
        const CStringView value = Trim(CStringView(answer).substr(std::min(answer.find(u' '), answer.size())));
        if (answer.empty() || EqualsNoCase(answer, u"ok"))
            dialog.Dispatch({IDOK});
        else if (EqualsNoCase(answer, u"c") || EqualsNoCase(answer, u"cancel"))
            dialog.Dispatch({IDCANCEL});
        else if (number < 1 || number > std::ssize(controls) ||
                 !dialog.Dispatch(MakeMessage(*controls[number - 1], value)))
            Show(u"That is not one of the choices.\n");
    }
}

int CTerminalPresenter::ShowMessage(CStringView text, CStringView caption, unsigned style)
{
    Show(Format(u"\n%s: %s\n", caption, text));
    // Without this bit nothing is read, and the message counts as confirmed.
    if (!(style & MB_YESNO))
        return IDOK;
    return ToLower(Trim(Ask(u"y or n> ").value_or(u"n"))).starts_with(u'y') ? IDYES : IDNO;
}
