// Windows, and the presenter through which they reach a person.
#pragma once

#include "platform/types.h"

class CDialog;

/// Something that can own a dialog. Its address is its HWND.
class CWindow
{
public:
    CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    virtual ~CWindow();
};

bool IsWindow(HWND window);

/// The youngest window that the calling thread made, or null.
HWND GetActiveWindow();

/// The youngest window of any thread, or null.
HWND GetForegroundWindow();

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr unsigned MB_OK = 0;
constexpr unsigned MB_YESNO = 4;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_SETFOREGROUND = 0x10000;

class IDialogPresenter
{
public:
    virtual ~IDialogPresenter() = default;

    /// Shows the dialog and passes the user's actions to CDialog::Dispatch. A dialog left open counts as cancelled.
    virtual void Present(CDialog& dialog) = 0;

    /// Answers IDOK, or IDYES or IDNO for MB_YESNO.
    virtual int ShowMessage(CStringView text, CStringView caption, unsigned style) = 0;

    virtual void ShowBusy(bool /*busy*/) {}
};

/// The presenter stays the host's. Without one, nothing ever waits for a person.
void SetDialogPresenter(IDialogPresenter* presenter);
IDialogPresenter* GetDialogPresenter();

/// Without a presenter the text goes to the debug output, and a question is answered with no.
int MessageBox(HWND owner, CStringView text, CStringView caption, unsigned style);

/// A path as the user reads it in a message or a dialog: in the system's own form, whatever separators it was given.
CString ShownPath(CStringView path);

/// Tells the user that the program is busy, for as long as it lives.
class CWaitCursor
{
public:
    CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor();
};
