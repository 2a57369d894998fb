#pragma once

#include "platform/dialog.h"

constexpr unsigned OFN_OVERWRITEPROMPT = 2;
constexpr unsigned OFN_HIDEREADONLY = 4;

struct OPENFILENAME
{
    CString initialFolder;
    CString fileName;
    CString defaultExtension; ///< with its dot
    CString filter;           ///< "Description|*.ext|Description|*.ext||"
    int filterIndex = 1;      ///< counted from 1
    unsigned flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
};

/// The system's save-as dialog. A derived dialog adds controls of its own before it runs.
class CFileDialog : public CDialog
{
public:
    static constexpr int kFileTypeList = 1136;
    static constexpr int kFolderField = 1137;
    static constexpr int kFileNameField = 1148;

    CFileDialog(OPENFILENAME settings, HWND parent);

    /// The settings; after OK the filter index is the chosen one.
    OPENFILENAME& GetOFN() { return m_ofn; }

    /// The chosen full path, after OK.
    const CString& GetPathName() const { return m_sPathName; }

protected:
    void OnInitDialog() override;
    void OnCommand(int id) override;
    bool OnOK() override;

    /// After the user has picked another file type and the name has taken its extension.
    virtual void OnTypeChange() {}

private:
    CString GetExtensionOfSelectedType();
    bool ConfirmTarget(const CString& path);

    OPENFILENAME m_ofn;
    CStringList m_listPatterns;
    CString m_sPathName;
};
