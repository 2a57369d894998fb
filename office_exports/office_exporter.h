// What the DOCX and the PPTX exporter share: both hand records of every object to the export assembly.
#pragma once

#include "components/export_assembly/export_assembly.h"
#include "frame/objects/rv_object.h"
#include "frame/objects/wrapper_kind.h"
#include "frame/options/verbosity.h"
#include "frame/picture_files.h"
#include "frame/standard_exporter.h"
#include "office_exports/assembly/assembly_loader.h"
#include "office_exports/assembly/coordinate_list.h"

class COfficeRvObject;

/// Calls an entry point of the export assembly in the open job; without one nothing is called, and the answer is 0.
template <class Result, class... Parameters, class... Arguments>
Result CallIfOpen(std::int32_t job, Result (*entryPoint)(std::int32_t, Parameters...), Arguments... arguments)
{
    if (job > 0)
        return entryPoint(job, arguments...);
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

/// The texts of the loader's failures.
namespace LoadFailureText
{
constexpr int NetMissing = 2670;
constexpr int AssemblyMissing = 2671; ///< a format for the engine's version and the processor's word size
constexpr int OpenXmlMissing = 2675;
} // namespace LoadFailureText

/// How a format turns the lines of a report table into rows, and what fills the gaps between them.
struct COfficeTableRules
{
    /// A merged row fills every gap between two lines; else only the gap before a footer gets a row.
    bool fillsGapsBetweenLines = false;
    /// The bottom border of a spacer row is the top border of the line that it stands before.
    bool spacersTakeNextBorder = false;
    /// A footer whose cells end above its bottom is closed by a row down to it.
    bool closesFooters = false;
    /// The row of a Gantt chart takes the whole table's bounds.
    bool ganttRowsOnGrid = false;
    /// The table begins no lower than its paint rectangle.
    bool startsAtPaintRect = false;
    /// A cell over several columns is sent as the first column's cell and a merged cell for each further one.
    bool mergesColumns = false;
};

/// The particulars of an exporter that writes through the export assembly.
struct COfficeProfile
{
    CStringView assemblyName;         ///< in "Error loading %s DLL: %s"
    CStringView kindName;             ///< in "Init failed for %s export!!!"
    int destinationNoteText = 0;      ///< the destination dialog's caption
    CStringView extension;            ///< of the file that goes into an archive
    bool deliversRTFAsObject = false; ///< else an RTF text is a picture
    bool triesTextAsPicture = false;  ///< a text that is not delivered as text may still come as a picture

    /// Joins the class name to the operation in the trace lines of delivery codes and of the options stream.
    CStringView memberSeparator = u":";

    COfficeTableRules table;
};

/// A cell's frame side, as the table writers read it.
struct CCellSide
{
    bool present = false;
    double widthScm = 0;
    int type = 0;
    COLORREF color = 0;
};

/// The base of the DOCX and PPTX exporters: delivery codes, picture files, loading the assembly, the begin and end
/// steps' common course, and the open job through which its object wrappers write.
class COfficeExporter : public CStandardExporter, public CRvObjectOwner
{
public:
    /// The open job. Nothing is sent without one.
    bool IsJobOpen() const { return m_nJob > 0; }

    /// A length of a shape, a text or a picture as its record holds it.
    virtual double ToRecordUnit(std::int64_t scm) const = 0;
    virtual std::int32_t GetRecordPage() const { return 0; }

    virtual void SendRect(const RectRecord& rect) = 0;
    virtual void SendOval(const OvalRecord& oval) = 0;
    virtual void SendLine(const LineRecord& line) = 0;
    virtual void SendImage(const PictureRecord& picture, bool inCell) = 0;
    virtual int SendTextArea(const RectRecord& rect) = 0;
    virtual void SendParagraph(int area, const TextItem& item) = 0;
    virtual void SendTextToCell(const TextItem& item) = 0;
    virtual void SaveTextArea(int area) = 0;

    virtual int SendTable(const RectRecord& rect) = 0;
    virtual void SendGrid(int table, const std::vector<double>& edges) = 0;
    virtual void SendRow(int table, bool isExact, const RectRecord& rect) = 0;
    virtual void SendCell(int table, const RectRecord& rect) = 0;
    virtual void SendDummyToCell() = 0;
    virtual void SaveTable(int table) = 0;

    /// How a cell's frame goes into its record.
    virtual void FillCellSide(const CCellSide& side, std::int32_t& type, double& width, std::int32_t& color) const = 0;
    /// The shading of a cell as its record holds it.
    virtual COLORREF ToCellFillColor(COLORREF color) const { return color; }
    /// A cell padding as its record holds it; -1 is none.
    virtual double ToPadding(int scm) const = 0;

    /// What a text item needs beyond what both record forms share.
    virtual void CompleteTextItem(TextItem& /*item*/, const CPropertyNode& /*paragraph*/) const {}
    /// An empty text stays empty, in a table cell too: the assembly writes it as an empty paragraph in the text's
    /// format, and so it does with the placeholder of a cell without paragraphs. No word of a report is taken for it.
    virtual CString PrepareParagraphText(CString text) const;
    /// Sends a paragraph whose lines have spacings of their own; false when it has none.
    virtual bool SendLines(const CPropertyNode& /*paragraph*/, const TextItem& /*item*/) { return false; }
    const COfficeTableRules& GetTableRules() const { return m_office.table; }
    /// Whether every table's grid is its own, and a table is filled down to its end.
    virtual bool IsFloatingTable() const { return false; }
    /// Whether a row's height is its own only when the report fixes it.
    virtual bool IsRowExact(bool fixedByReport) const { return fixedByReport; }
    virtual double GetPlaceholderSize() const = 0;

    /// The wrapper of an object, written unless it is a cell's content; none for an object that is left out.
    std::unique_ptr<COfficeRvObject> CreateRvObject(const CPropertyNode& node, bool inCell = false, int alignment = 0);

    /// The file name, without a folder, under which a picture is written; `mustWrite` tells whether it still is.
    CString GetPictureFileName(int type, const CPropertyNode* node, bool& mustWrite, bool temporary = true) override;
    const CString& GetTargetFolder() const { return m_sExportPath; }
    bool IsJPEGOff() const { return !Options().IsJPEGAllowed(); }
    double GetFontScaling() const { return m_nFontScaling; }
    int GetPictureCode() const { return m_nPictureCode; }

    /// The rows of tables over the whole export, for their vertical spans.
    int& TableRowCounter() { return m_nTableRow; }

protected:
    COfficeExporter(const CExporterProfile& profile, const COfficeProfile& office);

    int OnGetVerbosity(int request, CStringView subtype) override;
    int SetParameters(CStringArchive& archive) override { return TransferOptions(u"SetParameters()", archive); }
    int GetParameters(CStringArchive& archive) override { return TransferOptions(u"GetParameters()", archive); }

    void OnRectangle(const CPropertyNode& object) override { HandleObject(object); }
    void OnLine(const CPropertyNode& object) override { HandleObject(object); }
    void OnEllipse(const CPropertyNode& object) override { HandleObject(object); }
    void OnDrawing(const CPropertyNode& object) override { HandleObject(object); }
    void OnTable(const CPropertyNode& object) override { HandleIfVisible(object); }
    void OnRTF(const CPropertyNode& object) override { HandleIfVisible(object); }
    void OnText(const CPropertyNode& object) override { HandleIfVisible(object); }
    void OnBarcode(const CPropertyNode& object) override { HandleIfVisible(object); }
    void OnRVXObject(const CPropertyNode& object) override { HandleIfVisible(object); }

    void HandleObject(const CPropertyNode& object);
    void HandleIfVisible(const CPropertyNode& object);

    /// The begin step's course up to the loaded assembly: picture code, the ".xtmp" preview, the destination, the
    /// settings, the loader. False when it ended, `isPreview` when the export writes nothing.
    bool PrepareExport(BaseDynLoader& loader, bool& isPreview);

    /// Reads "%s.FontScalingPercentage" and the other settings that the begin step takes over.
    virtual void ReadSettings() = 0;

    /// A table or crosstab, written unless it is a cell's content.
    virtual std::unique_ptr<COfficeRvObject> CreateTable(const CPropertyNode& node, const CObjectRequest& request,
                                                         bool inCell) = 0;
    /// An RTF text in its own markup, for a format that keeps it.
    virtual std::unique_ptr<COfficeRvObject> CreateRTFText(const CPropertyNode& node, bool inCell);
    /// Whether a table goes on from a part written earlier in the export.
    virtual bool ContinuesTable(const CPropertyNode& node) const = 0;

    /// The wrapper for a delivered picture, or none.
    std::unique_ptr<COfficeRvObject> CreatePicture(const CPropertyNode& node, int type, bool inCell,
                                                   bool byPictureRect);

    /// The end step's delivery, with the document as the only result.
    int DeliverDocuments(CStringList documents, const CString& shown);

    /// The end step, after which the pictures' files that the documents took in go, also when it fails.
    int RunDocumentEndStep(const std::function<int()>& body);

    void FailStep(int error, CStringView traceLine);

    /// Closes the open job, if any; its handle is never used again.
    void CloseJob();
    virtual void CloseAssemblyJob(int job) = 0;

    int m_nJob = 0;
    bool m_bPreview = false; ///< the export writes nothing

    CVerbositySettings m_verbosity;
    int m_nPictureCode = Delivery::JPEG;
    double m_nFontScaling = 100;
    int m_nTableRow = 0;
    CPictureNames m_pictureNames;
    const COfficeProfile& m_office;

private:
    int GetDeliveryCode(int request, CStringView subtype) const;
    int TransferOptions(CStringView call, CStringArchive& archive);
};
