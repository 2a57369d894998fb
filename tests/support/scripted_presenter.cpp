/*
 * Takes scripts from a queue, one for each dialog in the order shown, while message boxes are
 * noted and answered at once. The destructor withdraws the presenter and then fails the test for
 * scripts left over.
 */
#include "tests/support/scripted_presenter.h"

#include "platform/encoding.h"

#include <gtest/gtest.h>

CScriptedPresenter::~CScriptedPresenter()
{
    SetDialogPresenter(nullptr);
    EXPECT_TRUE(m_scripts.empty()) << "an expected dialog was never shown";
}

void CScriptedPresenter::ExpectAndConfirm(std::vector<CDialogMessage> messages)
{
    messages.push_back({IDOK});
    Expect(
        [messages = std::move(messages)](CDialog& dialog)
        {
            for (const CDialogMessage& message : messages)
                EXPECT_TRUE(dialog.Dispatch(message)) << "control " << message.id << " refused its message";
        });
}

void CScriptedPresenter::Present(CDialog& dialog)
{
    ASSERT_FALSE(m_scripts.empty()) << "unexpected dialog: " << ToUtf8(dialog.GetTitle());
    // The script leaves the queue before it runs, so a dialog that opens from within it takes the
    // next one.
    const Script script = std::move(m_scripts.front());
    m_scripts.pop_front();
    script(dialog);
}

int CScriptedPresenter::ShowMessage(CStringView text, CStringView, unsigned style)
{
    m_listMessages.push_back(ToUtf8(text));
    return style & MB_YESNO ? m_nAnswerToQuestions : IDOK;
}
