#pragma once

#include "frame/options/verbosity.h"
#include "frame/standard_exporter.h"
#include "office_exports/rtf/rtf_document.h"
#include "office_exports/rtf/rtf_frames.h"
#include "office_exports/rtf/rtf_options.h"
#include "office_exports/rtf/rtf_paragraph.h"

/// Writes one RTF document. Each object becomes RTF as it arrives, in a text box or a positioned frame of its own.
class CExportTypeRTF final : public CStandardExporter
{
public:
    CExportTypeRTF();

    CRvExportOptions& Options() override { return m_options; }

    // For the tables; valid while a page is exported.
    CRTFNumbering& GetNumbering() { return m_pDocument->GetNumbering(); }
    CRTFParagraphWriter GetParagraphWriter() { return {*this, GetNumbering()}; }

    /// The object's picture with its bookmark; empty when it has none, and nothing when it cannot be had.
    std::optional<CString> HandleObjPic(const CPropertyNode& object);
    using CRvxExporter::HandleObjPic;

    /// The content of an RTF text, or its picture when it came as one. Each paragraph of the text starts with the
    /// keywords that keep it where the text stands: in its positioned frame or in its table cell.
    CString WriteRTFText(const CPropertyNode& object, CStringView paragraphPrefix);

private:
    int OnGetVerbosity(int request, CStringView subtype) override;
    HRESULT OnGetOption(int id, std::intptr_t& value) override;
    HRESULT OnOptionsDialog(HWND parent) override;

    int OnBeginExporting() override;
    int OnBeginPageExporting(const CPropertyNode& page) override;
    int OnEndPageExporting(const CPropertyNode& page) override;
    int OnEndExporting() override;

    // rtf_objects.cpp
    void OnRectangle(const CPropertyNode& object) override;
    void OnLine(const CPropertyNode& object) override;
    void OnEllipse(const CPropertyNode& object) override;
    void OnTable(const CPropertyNode& object) override;
    void OnDrawing(const CPropertyNode& object) override;
    void OnRTF(const CPropertyNode& object) override;
    void OnText(const CPropertyNode& object) override;
    void OnBarcode(const CPropertyNode& object) override { OnDrawing(object); }
    void OnRVXObject(const CPropertyNode& object) override;
    CString GetFramePrefix(const CRTFFrameFormat& frame);
    void AddFrame(const CRTFFrameFormat& frame, CStringView content);
    /// Readers stack shapes of the same order as they like: each shape lies above those before it on its page.
    int NextShapeOrder() { return ++m_nShapeOrder; }

    int GetDeliveryCode(int request, CStringView subtype) const;
    void ReadSwitches();
    bool ChooseFile();
    bool OpenDocument();
    void FinishDocument(CRTFDocument& document);
    CRTFSectionFormat GetSectionFormat() const;

    /// The settings of "Verbosity." options that ask for a picture.
    static constexpr int kShapeAsPicture = 1, kTextAsPicture = 2;

    CRTFExportOptions m_options{*this};
    CVerbositySettings m_verbosity;
    int m_nPictureCode = Delivery::JPEG;
    bool m_bUsePosFrame = false;
    std::unique_ptr<CRTFDocument> m_pDocument;
    /// Where the document is written: "Export.File", or a folder of the export's own for an archive chosen in the
    /// dialog.
    CString m_sDocumentPath;
    CString m_sPageText;
    int m_nShapeOrder = 0;
};
