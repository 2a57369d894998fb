#pragma once

#include "platform/dialog.h"

#include <deque>
#include <functional>
#include <string>

/// Plays the user. It is the process's presenter for as long as it lives, and fails the test for a dialog that was
/// not expected and for an expected one that never came.
class CScriptedPresenter final : public IDialogPresenter
{
public:
    using Script = std::function<void(CDialog& dialog)>;

    CScriptedPresenter() { SetDialogPresenter(this); }
    ~CScriptedPresenter() override;

    /// For the next dialog. The script looks at the controls and dispatches messages; a dialog left open is cancelled.
    void Expect(Script script) { m_scripts.push_back(std::move(script)); }

    /// For the next dialog: these messages, each of which has to be taken, and then OK.
    void ExpectAndConfirm(std::vector<CDialogMessage> messages = {});

    void Present(CDialog& dialog) override;
    int ShowMessage(CStringView text, CStringView caption, unsigned style) override;

    std::vector<std::string> m_listMessages;
    int m_nAnswerToQuestions = IDYES;

private:
    std::deque<Script> m_scripts;
};
