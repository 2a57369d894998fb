#pragma once

#include "platform/dialog.h"

/// Shows dialogs as numbered lines on standard error and reads the answers from standard input, a line each.
/// The end of the input cancels. It is the process's presenter for as long as it lives.
class CTerminalPresenter final : public IDialogPresenter
{
public:
    CTerminalPresenter() { SetDialogPresenter(this); }
    CTerminalPresenter(const CTerminalPresenter&) = delete;
    CTerminalPresenter& operator=(const CTerminalPresenter&) = delete;
    ~CTerminalPresenter() override { SetDialogPresenter(nullptr); }

    void Present(CDialog& dialog) override;
    int ShowMessage(CStringView text, CStringView caption, unsigned style) override;
};
