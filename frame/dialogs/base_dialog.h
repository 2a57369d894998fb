#pragma once

#include "frame/options/export_options.h"
#include "platform/dialog.h"

#include <variant>

/// The base of the options dialogs. The template comes from the engine's controls module, which also sees every
/// message first. A dialog binds its members to option keys in its constructor.
class CBaseDialog : public CDialog
{
public:
    CBaseDialog(int templateId, HWND parent);

    /// Runs the dialog on the options; they change only when the user confirms.
    bool Edit(CRvExportOptions& options);

protected:
    /// Members are stored back in the order in which they were bound.
    void Bind(CStringView key, int& member) { m_bindings.push_back({key, &member}); }
    void Bind(CStringView key, CString& member) { m_bindings.push_back({key, &member}); }

    /// To extend for members that do not equal an option's value.
    virtual void ReadOptions(const CRvExportOptions& options);
    virtual void WriteOptions(CRvExportOptions& options) const;

    bool PreTranslateMessage(const CDialogMessage& message) override;

private:
    struct CBinding
    {
        CStringView key;
        std::variant<int*, CString*> member;
    };

    std::vector<CBinding> m_bindings;
};
