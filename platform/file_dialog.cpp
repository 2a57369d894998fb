/*
 * Implements a "Save As" dialog on top of CDialog, with fields for folder, name and file type. The
 * constructor parses the filter into the type list and a parallel list of patterns, both indexed
 * by the selected type. OnOK builds the full path from the fields and stores it only after
 * ConfirmTarget agrees, so a refusal leaves the dialog open and the earlier result untouched.
 */
#include "platform/file_dialog.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace
{
const CDialogTemplate kSaveAsTemplate{0,
                                      u"Save As",
                                      {
                                          {CFileDialog::kFolderField, ControlKind::Edit, u"Folder"},
                                          {CFileDialog::kFileNameField, ControlKind::Edit, u"File name"},
                                          {CFileDialog::kFileTypeList, ControlKind::DropDownList, u"File type"},
                                      }};
}

CFileDialog::CFileDialog(OPENFILENAME settings, HWND parent)
    : CDialog(&kSaveAsTemplate, parent), m_ofn(std::move(settings))
{
    // The filter alternates names and patterns: "Text|*.txt|Image|*.png;*.jpg" gives the items
    // Text and Image with the patterns *.txt and *.png. Only the first pattern of a type is kept,
    // as the source of its extension. An empty name ends the list.
    const std::vector<CStringView> fields = Split(m_ofn.filter, u'|');
    for (std::size_t index = 0; index + 1 < fields.size() && !fields[index].empty(); index += 2)
    {
        Item(kFileTypeList).items.emplace_back(fields[index]);
        m_listPatterns.emplace_back(Split(fields[index + 1], u';').front());
    }
}

void CFileDialog::OnInitDialog()
{
    Item(kFolderField).text = GetFullPathName(m_ofn.initialFolder);
    Item(kFileNameField).text = m_ofn.fileName;
    Item(kFolderField).holdsPath = Item(kFileNameField).holdsPath = true;
    CControl& types = Item(kFileTypeList);
    // filterIndex counts from 1, the list from 0; 0 or a number past the end selects the first
    // type.
    types.Select(m_ofn.filterIndex > 0 && m_ofn.filterIndex <= std::ssize(types.items) ? m_ofn.filterIndex - 1 : 0);
    CDialog::OnInitDialog();
}

CString CFileDialog::GetExtensionOfSelectedType()
{
    const int type = Item(kFileTypeList).value;
    const CString extension = type < 0 ? CString() : GetFileExtension(m_listPatterns[type]);
    // A wildcard such as *.* names no real extension, so the default one takes its place.
    return extension.empty() || extension == u".*" ? m_ofn.defaultExtension : extension;
}

void CFileDialog::OnCommand(int id)
{
    if (id != kFileTypeList)
        return;
    if (CString& name = Item(kFileNameField).text; !name.empty())
        name = ChangeFileExtension(name, GetExtensionOfSelectedType());
    OnTypeChange();
}

bool CFileDialog::OnOK()
{
    CString path = Item(kFileNameField).text;
    // Besides refusing a missing name, this ensures that the path is not empty before path.front()
    // is read below.
    if (GetFileNameFromPath(path).empty())
        return false;
    if (const CString& folder = Item(kFolderField).text; !IsPathSeparator(path.front()) && !folder.empty())
        path = WithTrailingSeparator(folder) + path;
    if (GetFileExtension(path).empty())
        path += GetExtensionOfSelectedType();
    path = GetFullPathName(path);
    if (!ConfirmTarget(path))
        return false;
    m_sPathName = path;
    // Back to counting from 1; with no type selected, -1 becomes 0.
    m_ofn.filterIndex = Item(kFileTypeList).value + 1;
    return CDialog::OnOK();
}

bool CFileDialog::ConfirmTarget(const CString& path)
{
    if (const CString folder = GetFolderFromPath(path); !FileExists(folder))
    {
        MessageBox(this, Format(u"The folder %s does not exist.", ShownPath(folder)), GetTitle(), MB_ICONWARNING);
        return false;
    }
    if (!(m_ofn.flags & OFN_OVERWRITEPROMPT) || !FileExists(path))
        return true;
    const CString question = Format(u"%s already exists. Do you want to replace it?", GetFileNameFromPath(path));
    return MessageBox(this, question, GetTitle(), MB_YESNO | MB_ICONWARNING) == IDYES;
}
