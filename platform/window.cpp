#include "platform/window.h"

#include "platform/debug_output.h"

#include <atomic>
#include <mutex>

namespace
{
std::mutex g_windowLock;
std::vector<HWND> g_windows;
IDialogPresenter* g_pPresenter = nullptr;
std::atomic<int> g_nWaitCursors = 0;
} // namespace

CWindow::CWindow()
{
    const std::lock_guard guard(g_windowLock);
    g_windows.push_back(this);
}

CWindow::~CWindow()
{
    const std::lock_guard guard(g_windowLock);
    std::erase(g_windows, this);
}

bool IsWindow(HWND window)
{
    const std::lock_guard guard(g_windowLock);
    return std::ranges::find(g_windows, window) != g_windows.end();
}

HWND GetActiveWindow()
{
    const std::lock_guard guard(g_windowLock);
    return g_windows.empty() ? nullptr : g_windows.back();
}

void SetDialogPresenter(IDialogPresenter* presenter)
{
    g_pPresenter = presenter;
}

IDialogPresenter* GetDialogPresenter()
{
    return g_pPresenter;
}

int MessageBox(HWND, CStringView text, CStringView caption, unsigned style)
{
    if (g_pPresenter)
        return g_pPresenter->ShowMessage(text, caption, style);
    OutputDebugString(text);
    return style & MB_YESNO ? IDNO : IDOK;
}

CWaitCursor::CWaitCursor()
{
    if (g_nWaitCursors++ == 0 && g_pPresenter)
        g_pPresenter->ShowBusy(true);
}

CWaitCursor::~CWaitCursor()
{
    if (--g_nWaitCursors == 0 && g_pPresenter)
        g_pPresenter->ShowBusy(false);
}
