// Rectangles, pictures and the engine's HTML objects. With a form header, rectangles and pictures whose identifier
// begins with a form prefix become form controls.
#pragma once

#include "html_export/objects/html_object.h"

class CHTMLRvRectangle final : public CHTMLRvObject
{
public:
    CHTMLRvRectangle(CExportTypeHTML& exporter, const CPropertyNode& node, CComPtr<IStream> picture,
                     CString pictureFile);

    CString Write() override;
};

/// Every object that the engine delivers as a picture.
class CHTMLRvDrawing final : public CHTMLRvObject
{
public:
    /// A centred picture fills its cell's height (gauges).
    CHTMLRvDrawing(CExportTypeHTML& exporter, const CPropertyNode& node, CComPtr<IStream> picture, CString pictureFile,
                   bool centered = false);

    CString Write() override;
};

/// Its HTML text goes into the page as it stands: it is markup by purpose.
class CHTMLRvHTMLObj final : public CHTMLRvObject
{
public:
    CHTMLRvHTMLObj(CExportTypeHTML& exporter, const CPropertyNode& node);

    CString Write() override;
};

namespace FormPrefix
{
inline constexpr CStringView Image = u"@IMAGE:";
inline constexpr CStringView RadioButton = u"@RADIOBUTTON:";
inline constexpr CStringView CheckBox = u"@CHECKBOX:";
inline constexpr CStringView Edit = u"@EDIT:";
inline constexpr CStringView MultiEdit = u"@MULTIEDIT:";
inline constexpr CStringView ListBox = u"@LISTBOX:";
inline constexpr CStringView ComboBox = u"@COMBOBOX:";
inline constexpr CStringView Button = u"@BUTTON:";
inline constexpr CStringView Reset = u"@RESET:";
inline constexpr CStringView Submit = u"@SUBMIT:";
} // namespace FormPrefix
