/*
 * Edit fills the bound members from the options, runs the dialog and, after OK, writes them back.
 * One binding list drives both directions, so a member bound once is both read and stored.
 */
#include "frame/dialogs/base_dialog.h"

#include "api/controls_module.h"
#include "frame/server/module_state.h"

CBaseDialog::CBaseDialog(int templateId, HWND parent)
    : CDialog(CtlLoadDialogTemplate(GetResourceHandle(), static_cast<std::uint16_t>(templateId)), parent)
{
}

bool CBaseDialog::Edit(CRvExportOptions& options)
{
    ReadOptions(options);
    if (DoModal() != IDOK)
        return false;
    WriteOptions(options);
    return true;
}

void CBaseDialog::ReadOptions(const CRvExportOptions& options)
{
    for (const auto& [key, member] : m_bindings)
    {
        // The variant holds either an int or a CString pointer, so whatever is not a number must
        // be text.
        if (int* const* number = std::get_if<int*>(&member))
            **number = options.GetInt(key);
        else
            *std::get<CString*>(member) = options.GetOption(key);
    }
}

void CBaseDialog::WriteOptions(CRvExportOptions& options) const
{
    for (const CBinding& binding : m_bindings)
        std::visit([&](const auto* member) { options.SetOption(binding.key, *member); }, binding.member);
}

bool CBaseDialog::PreTranslateMessage(const CDialogMessage& message)
{
    return CtlPreTranslateMessage(this, &message) != 0;
}
