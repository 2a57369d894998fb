/*
 * Declares the XML export's option set and its dialog, which share the option keys.
 */
#pragma once

#include "frame/dialogs/picture_controls.h"

namespace Key
{
constexpr CStringView XMLPictureMode = u"Picture.JPEGEncoding";
constexpr CStringView XMLTitle = u"XML.Title";
} // namespace Key

/// "Picture.JPEGEncoding".
enum class XMLPictureMode
{
    // The order fixes the numbers 0, 1 and 2 that the options hold and the dialog's radio buttons
    // follow, so new modes belong at the end.
    Files,
    Inline,
    None
};

class CXMLExportOptions final : public CRvExportOptions
{
public:
    explicit CXMLExportOptions(CRvxExporter& owner);

private:
    void SetOwnDefaults() override;
};

class CXMLDlgOptions final : public CPictureOptionsDialog
{
public:
    CXMLDlgOptions(int projectType, HWND parent);

private:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;

    int m_nProjectType;
    int m_bAllInOneFile = 0, m_bOnlyTableData = 0, m_nPictureMode = 0;
};
