// Rectangles, lines, pictures and HTML objects as absolutely positioned boxes.
#pragma once

#include "xhtml_exports/xhtml/xhtml_object.h"

/// With frame, rounded corners, a two-colour gradient and a drop shadow.
class CXHTMLRvRectangle final : public CXHTMLRvObject
{
public:
    CXHTMLRvRectangle(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;

    /// A rectangle contributes nothing to a table cell.
    CString WriteInCell() override { return {}; }

private:
    CString GetFillDeclarations(double shadowWidth) const;
    void WriteShadow(double shadowWidth, double width, double height);

    float m_fFrameWidth = 0; ///< millimetres
};

/// A horizontal or vertical line, drawn as one border of its box.
class CXHTMLRvLine final : public CXHTMLRvObject
{
public:
    CXHTMLRvLine(CExportTypeXHTML& exporter, const CPropertyNode& node) : CXHTMLRvObject(exporter, node) {}

    CString Write() override;
    CString WriteInCell() override { return Write(); }
};

/// Every object that is written as a picture file.
class CXHTMLRvDrawing final : public CXHTMLRvObject
{
public:
    /// With `pictureRect` the box is the picture's own rectangle: charts and gauges.
    CXHTMLRvDrawing(CExportTypeXHTML& exporter, const CPropertyNode& node, CString pictureFile,
                    bool pictureRect = false)
        : CXHTMLRvObject(exporter, node, std::move(pictureFile), pictureRect)
    {
    }

    CString Write() override { return WritePositionedPicture(); }
    CString WriteInCell() override { return WritePictureInCell(); }
};

/// An HTML object's text, placed in the page as it is: it is markup by purpose.
class CXHTMLRvHTMLObj final : public CXHTMLRvObject
{
public:
    CXHTMLRvHTMLObj(CExportTypeXHTML& exporter, const CPropertyNode& node);

    CString Write() override;
    CString WriteInCell() override { return Write(); }
};
