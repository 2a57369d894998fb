#pragma once

#include "api/controls_module.h"
#include "api/engine_interfaces.h"
#include "frame/element_ids.h"
#include "frame/page_info.h"
#include "frame/server/module_state.h"
#include "platform/archive.h"
#include "platform/format.h"

#include <unordered_map>

class CSignatureProducts;
class CStringArchive;
struct IRvXHost;

/// What a step of an exporter answers.
constexpr int kStepDone = 0;
constexpr int kStepFailed = -1;

/// The indent step of a trace line.
enum class Trace
{
    Leave = -1,
    Plain = 0,
    Enter = 1
};

enum class TextEncoding
{
    ASCII,
    ANSI,
    Unicode,
    UTF8
};

/// How HandleObjPic names and makes a picture's file.
struct CObjectPictureRequest
{
    CString prefix;  ///< a folder, perhaps with the start of a name
    int pictureCode; ///< JPEG gives ".jpg", anything else ".png"
    bool shortName;  ///< answer the name without the prefix
    /// Where the engine holds the picture as a file, the drawing module converts it into the picture code's form,
    /// with this value, instead of copying it.
    std::optional<std::int32_t> conversion = std::nullopt;
};

/// The base of every exporter. It implements the engine's interface and turns its calls into a fixed run:
///
///     OnBeginExporting
///     for each page: OnBeginPageExporting, one handler per object, OnEndPageExporting
///     OnEndExporting
///
/// It owns the last error, the result-file list, the job's values and the page geometry. An exception that escapes
/// a step or a handler becomes last error -12. One thread calls an exporter.
class CRvxExporter : public CComObject<IRvXExport20, IRvXExport>
{
public:
    CRvxExporter();
    ~CRvxExporter() override;

    // The engine's interface (exporter_interface.cpp).
    HRESULT SetHost(std::int32_t job, IUnknown* host) final;
    HRESULT GetName(BSTR* name) final;
    HRESULT GetDescription(BSTR* description) final;
    HRESULT GetIcon(HICON* icon) final;
    HRESULT GetCapability(std::int32_t kind, std::int32_t* answer) final;
    HRESULT GetFileFilter(BSTR* filter) final;
    HRESULT SetInfo(LPCWSTR text) final;
    HRESULT GetFileNames(VARIANT* names) final;
    HRESULT GetVerbosity(std::int32_t request, LPCWSTR subtype, std::int32_t* answer) final;
    HRESULT SetOption(std::int32_t id, std::intptr_t value) final;
    HRESULT GetOption(std::int32_t id, std::intptr_t* value) final;
    HRESULT SetOptionString(LPCWSTR key, LPCWSTR value) final;
    HRESULT GetOptionString(LPCWSTR key, BSTR* value) final;
    HRESULT LoadParameters(IStream* stream) final;
    HRESULT SaveParameters(IStream* stream) final;
    HRESULT OptionsDialog(HWND parent) final;
    std::int32_t GetLastError() final { return m_nLastError; }
    HRESULT ExportStart(HWND window, IUnknown* job, IUnknown* provider) final;
    HRESULT ExportExecute(std::int32_t pageNumber, IUnknown* page, IUnknown* provider) final;
    HRESULT ExportEnd() final;
    HRESULT Reserved() final { return E_NOTIMPL; }
    HRESULT SetProgressSink(IRvXProgressSink* sink) final;
    std::int32_t SignResult(CRvExportOptions& options, CString& fileName) override;

    // Last error and tracing (exporter_trace.cpp).

    /// Without a text, a system error code gives the system's message; without either, the text stays as it was.
    void DoSetLastError(int code, int systemError = 0, std::optional<CStringView> text = std::nullopt);
    void DoSetLastError(const std::exception& failure);

    bool IsTracing() const { return m_bDebug; }

    template <class... Arguments>
    void DebugLog(Trace step, CStringView format, const Arguments&... arguments) const
    {
        if (m_bDebug)
            WriteTraceLine(step, Format(format, arguments...));
    }

    // Pictures; there are none outside ExportStart and ExportExecute (exporter_pictures.cpp).
    bool HasPictureStream(const CPropertyNode& object) const;

    /// Empty when the object has no picture or the engine gives none.
    CComPtr<IStream> GetDrawingStream(const CPropertyNode& object) const;

    /// The file in which the engine holds the picture; it is the engine's, and its name may be empty.
    std::optional<CString> GetFileNameFromToken(const CPropertyNode& object) const;

    /// Writes the picture that an object's "Type Dependent Properties" name into a result file, once per token and
    /// export. -1 when there is no provider or the file cannot be written; without a picture the name stays as it is.
    virtual int HandleObjPic(const CPropertyNode& properties, CString& fileName, const CObjectPictureRequest& request);

    /// HandleObjPic, for an exporter whose export fails by a picture file that cannot be written: the object goes
    /// without its picture, and the last error names the file and the reason.
    int HandleObjPicOrReport(const CPropertyNode& properties, CString& fileName, const CObjectPictureRequest& request);

    /// Where the picture file of an object that is to be at `target` is written: here the target itself. An exporter
    /// whose files take their places only once the export delivers answers a new file that takes the target's place
    /// then; the markup and the result-file list still name the target.
    virtual CString GetPictureFilePath(CStringView target) { return CString(target); }

    // Delivery (delivery/).
    /// False after a failure, for which it sets last error -12 with the archive and the reason.
    bool ZIPResult(const CRvExportOptions& options);
    bool SendResultByMail(CRvExportOptions& options);
    bool IsSignatureAvailable() const;
    CSignatureProducts& GetSignatureProducts() const { return *m_pSignatureProducts; }

    // For dialogs, documents and object wrappers.
    virtual CString OnGetName() const = 0;
    virtual CString OnGetDescription() const = 0;
    virtual bool SupportsConfigDialog() const { return true; }

    HWND GetOwnerWindow() const;
    bool IsQuiet() const { return m_bQuiet; }
    int GetCodePage() const { return m_nCodePage; }
    /// The code page of the 8-bit text that the exporter writes into its results, in which a mail reads it back.
    virtual int GetResultCodePage() const { return m_nCodePage; }
    int GetPageCounter() const { return m_nPageCounter; }
    int GetCurrentPageNumber() const { return m_nCurrentPage; }
    const CFontDescription& GetDefaultFont() const { return m_defaultFont; }
    int GetLineBreakCode() const { return m_nRepCodeRET; }
    int GetTabCode() const { return m_nRepCodeTAB; }
    int GetJobDecimalSeparator() const { return m_nDecimalSep; }
    const CString& GetExportPath() const { return m_sExportPath; }
    CElementIdGenerator& GetIdGenerator() { return m_idGenerator; }
    CStringList& GetResultFiles() { return m_listResultFiles; }
    void AddResultFile(CString path) { m_listResultFiles.push_back(std::move(path)); }

    /// From 1/1000 mm to the job's unit, and back.
    std::int64_t ScaleValue(std::int64_t value) const;
    void ScaleRect(CRect& rect) const;
    void UnscaleRect(CRect& rect) const;

    void WriteEncodedString(CArchive& archive, CStringView text, TextEncoding encoding) const;

protected:
    virtual HICON OnGetIcon() = 0;
    virtual CString OnGetFileFilter() const = 0;
    virtual int OnGetCapability(int /*kind*/) const { return 1; }
    virtual int OnGetVerbosity(int request, CStringView subtype) = 0;
    virtual HRESULT OnGetOption(int id, std::intptr_t& value);
    virtual HRESULT OnSetOption(int id, std::intptr_t value);
    virtual HRESULT OnGetOptionString(CStringView /*key*/, CString& /*value*/) { return E_INVALIDARG; }
    virtual HRESULT OnSetOptionString(CStringView /*key*/, CStringView /*value*/) { return E_INVALIDARG; }
    virtual void OnSetInfo(CStringView /*text*/) {}
    virtual HRESULT OnOptionsDialog(HWND /*parent*/) { return S_OK; }
    virtual int SetParameters(CStringArchive& /*loading*/) { return kStepDone; }
    virtual int GetParameters(CStringArchive& /*storing*/) { return kStepDone; }
    virtual CStringList OnGetFileNames() const { return m_listResultFiles; }
    virtual int GetReservedProgress() const { return 0; }
    virtual int KeepOriginalPictureType() const { return m_nPictureTypeMode; }

    virtual int OnBeginExporting() { return kStepDone; }
    virtual int OnEndExporting() { return kStepDone; }
    virtual int OnBeginPageExporting(const CPropertyNode& /*page*/) { return kStepDone; }
    virtual int OnEndPageExporting(const CPropertyNode& /*page*/) { return kStepDone; }

    virtual void OnRectangle(const CPropertyNode& /*object*/) {}
    virtual void OnLine(const CPropertyNode& /*object*/) {}
    virtual void OnEllipse(const CPropertyNode& /*object*/) {}
    virtual void OnTable(const CPropertyNode& /*object*/) {}
    virtual void OnDrawing(const CPropertyNode& /*object*/) {}
    virtual void OnRTF(const CPropertyNode& /*object*/) {}
    virtual void OnText(const CPropertyNode& /*object*/) {}
    virtual void OnBarcode(const CPropertyNode& /*object*/) {}
    virtual void OnRVXObject(const CPropertyNode& /*object*/) {}

    /// The body's result; an exception becomes last error -12 with its message, and kStepFailed.
    int CatchFailures(const std::function<int()>& body);

    // Set by the engine.
    bool m_bDebug = false;
    int m_nLanguage = -1;
    int m_nCodePage = 0;
    int m_nProjectType = 0;
    int m_nPictureTypeMode = 0;
    int m_nJobNumber = -1;
    CComPtr<IRvXHost> m_pHost;
    CComPtr<IRvXProgressSink> m_pProgress;
    std::int32_t m_nProgressStep = 0;
    CComPtr<IRvXStreamProvider> m_pStreamProvider;

    // From the job's description.
    CString m_sProjectName, m_sDescription;
    int m_nUnit = 0, m_nDecimals = 0;
    CFontDescription m_defaultFont;
    int m_nRepCodeRET = 186, m_nRepCodeTAB = 10;
    int m_nDecimalSep = 0; ///< the character of the report's number texts

    // The export in progress.
    bool m_bQuiet = false;
    CString m_sExportPath;  ///< the target folder with its separator; dumps go there too
    int m_nPageCounter = 0; ///< pages received, the current one included
    int m_nCurrentPage = 0; ///< the number that the engine gave it
    CPageInfo m_pageInfo;
    CStringList m_listResultFiles;
    std::unordered_map<CString, CString> m_mapPictureFiles;
    CString m_sPictureFailure; ///< why HandleObjPic could not write a picture file
    int m_nLastError = 0;
    CString m_sLastError;

private:
    struct CLastError
    {
        int code;
        CString text;
    };

    // The run of an export (exporter.cpp).
    HRESULT OnExportStart(HWND window, IUnknown* job, IUnknown* provider);
    HRESULT OnExportExecute(int pageNumber, IUnknown* page, IUnknown* provider);
    HRESULT OnExportEnd();
    void ReadJob(const CPropertyNode& job);
    int ExportPage(const CPropertyNode& page);
    void EnumObjects(const CPropertyNode& object);
    void DumpDescription(const CPropertyList& list, int number) const;
    void PutObjectFailureAside(const CLastError& earlier);

    static CString GetOptionName(int id);
    void WriteTraceLine(Trace step, CStringView text) const;
    HRESULT TraceWhileExporting(const std::function<CString()>& entryLine, const std::function<HRESULT()>& body);
    std::optional<CString> WriteObjectPicture(const CPropertyNode& properties, const CString& token,
                                              const CObjectPictureRequest& request);

    CModuleLock m_moduleLock;
    std::unique_ptr<CControlSupport, decltype(&CtlFreeSupport)> m_pControlSupport;
    std::unique_ptr<CSignatureProducts> m_pSignatureProducts;
    CElementIdGenerator m_idGenerator;
    HWND m_hHostWindow = nullptr;
    bool m_bExporting = false;
    std::optional<CLastError> m_objectFailure; ///< set by a page that did not fail; reported at the end
    int m_nPagesExported = 0;                  ///< over all exports of this object
};
