#include "api/controls_module.h"

#include "platform/resources.h"
#include "platform/text.h"

/// Controls that live in memory need nothing set up for them; the object only has to be freed again.
struct CControlSupport
{
};

namespace
{
std::vector<CControl*> GetGroupMembers(HWND window, LPCWSTR group)
{
    std::vector<CControl*> members;
    if (auto* dialog = dynamic_cast<CDialog*>(window))
    {
        for (CControl& control : dialog->GetControls())
        {
            if (control.group == ViewOf(group))
                members.push_back(&control);
        }
    }
    return members;
}
} // namespace

HCONTROLSUPPORT CtlCreateSupport()
{
    return std::make_unique<CControlSupport>().release();
}

void CtlFreeSupport(HCONTROLSUPPORT support)
{
    const std::unique_ptr<CControlSupport> owner(support);
}

const CDialogTemplate* CtlLoadDialogTemplate(HMODULE resources, std::uint16_t id)
{
    return FindDialogTemplate(resources, id);
}

/// Swallows what is meant for a control whose group is switched off or locked.
std::int32_t CtlPreTranslateMessage(HWND window, const CDialogMessage* message)
{
    auto* dialog = dynamic_cast<CDialog*>(window);
    const CControl* control = dialog ? dialog->FindItem(message->id) : nullptr;
    return control && control->groupState != GroupState::On;
}

std::int32_t CtlGetGroupState(HWND dialog, LPCWSTR group)
{
    const std::vector<CControl*> members = GetGroupMembers(dialog, group);
    return members.empty() ? GroupState::Off : members.front()->groupState;
}

void CtlSetGroupState(HWND dialog, LPCWSTR group, std::int32_t state)
{
    for (CControl* control : GetGroupMembers(dialog, group))
        control->groupState = state;
}
