/*
 * Keeps a register of the living windows in the order they were made, and hands messages and the
 * busy state to one presenter. CWindow's constructor and destructor add and remove the entries,
 * and every access to the register holds g_windowLock. Messages and wait cursors reach a person
 * only after SetDialogPresenter.
 */
#include "platform/window.h"

#include "platform/debug_output.h"
#include "platform/encoding.h"
#include "platform/paths.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace
{
struct CLiveWindow
{
    HWND window;
    std::thread::id thread; ///< that made it
};

std::mutex g_windowLock;
std::vector<CLiveWindow> g_windows; ///< the youngest last
IDialogPresenter* g_pPresenter = nullptr;
std::atomic<int> g_nWaitCursors = 0;
} // namespace

CWindow::CWindow()
{
    const std::lock_guard guard(g_windowLock);
    g_windows.push_back({this, std::this_thread::get_id()});
}

CWindow::~CWindow()
{
    const std::lock_guard guard(g_windowLock);
    std::erase_if(g_windows, [this](const CLiveWindow& live) { return live.window == this; });
}

bool IsWindow(HWND window)
{
    const std::lock_guard guard(g_windowLock);
    // Compares addresses without reading through the pointer, so it can be asked about a window
    // already destroyed.
    return std::ranges::find(g_windows, window, &CLiveWindow::window) != g_windows.end();
}

HWND GetActiveWindow()
{
    const std::lock_guard guard(g_windowLock);
    // Searches from the back, where the youngest stand; removing entries keeps the order of the
    // others.
    const auto own = std::find_if(g_windows.rbegin(), g_windows.rend(),
                                  [](const CLiveWindow& live) { return live.thread == std::this_thread::get_id(); });
    return own == g_windows.rend() ? nullptr : own->window;
}

HWND GetForegroundWindow()
{
    const std::lock_guard guard(g_windowLock);
    return g_windows.empty() ? nullptr : g_windows.back().window;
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
    // MB_YESNO is a single bit, found beside other flags: 0x34, a question with the warning icon,
    // gives IDNO.
    return style & MB_YESNO ? IDNO : IDOK;
}

CString ShownPath(CStringView path)
{
    return FromUtf8(ToNativePath(path));
}

CWaitCursor::CWaitCursor()
{
    // Wait cursors nest: only the step from 0 to 1 shows the busy state, and only the step back to
    // 0 ends it.
    if (g_nWaitCursors++ == 0 && g_pPresenter)
        g_pPresenter->ShowBusy(true);
}

CWaitCursor::~CWaitCursor()
{
    if (--g_nWaitCursors == 0 && g_pPresenter)
        g_pPresenter->ShowBusy(false);
}
