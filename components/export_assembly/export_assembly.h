// The export assembly "vornik.Ravora23.Export.x64.dll": its entry points, which take the object records.
//
// Strings are NUL-terminated UTF-16, owned by the caller and read only during the call. Coordinates are 1/1000 mm in
// presentations; in documents, tables, rows and cells are in 1/1000 mm and everything else in mm.
#pragma once

#include "api/object_records.h"
#include "platform/com.h"

/// The positions in a rectangle record's cell spacings.
enum RecordSpacing
{
    kLeftSpacing,
    kBottomSpacing,
    kRightSpacing,
    kTopSpacing
};

/// The engine's fill types that are gradients, with the second colour at their end.
constexpr bool IsGradientFill(std::int32_t fillType)
{
    return fillType == 2 || fillType == 3;
}

namespace AssemblyFile
{
inline constexpr CStringView Assembly = u"vornik.Ravora23.Export.x64.dll";
inline constexpr CStringView OpenXml = u"DocumentFormat.OpenXml.dll";
} // namespace AssemblyFile

/// The entry points. Every one but the job openers takes the job first; a job handle of 1 or more is valid. The
/// save calls answer 0 when the file could not be written.
extern "C"
{
    // Presentations.
    using JobOpenPPFn = std::int32_t(std::int32_t trace);
    using JobClosePPFn = void(std::int32_t job);
    using CreatePresentationFn = std::int32_t(std::int32_t job, LPCWSTR path);
    using SavePresentationFn = std::int32_t(std::int32_t job);
    using AddNewSlideFn = std::int32_t(std::int32_t job, std::int32_t width, std::int32_t height,
                                       std::int32_t animation);
    using PPAddRectFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using PPAddOvalFn = std::int32_t(std::int32_t job, const OvalRecord* oval);
    using PPAddLineFn = std::int32_t(std::int32_t job, const LineRecord* line);
    using PPAddTextAreaFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using PPAddParagraphToTextAreaFn = std::int32_t(std::int32_t job, std::int32_t area, const TextItem* item);
    using PPSaveTextAreaFn = std::int32_t(std::int32_t job, std::int32_t area);
    using PPAddImageFn = std::int32_t(std::int32_t job, const PictureRecord* picture);
    using PPAddTableFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using PPAddRowFn = std::int32_t(std::int32_t job, std::int32_t table, const RectRecord* rect);
    using PPSaveTableFn = std::int32_t(std::int32_t job, std::int32_t table);
    using PPAddCellFn = std::int32_t(std::int32_t job, std::int32_t table, const RectRecord* rect);
    using PPAddDummyToCellFn = std::int32_t(std::int32_t job);
    using PPSetGridFn = std::int32_t(std::int32_t job, std::int32_t table, std::int32_t count, const double* edges);
    using PPAddTextToCellFn = std::int32_t(std::int32_t job, const TextItem* item);
    using PPAddImageToCellFn = std::int32_t(std::int32_t job, const PictureRecord* picture);
    using PPSetProgressManagerFn = std::int32_t(std::int32_t job, IUnknown* sink);

    // Documents.
    using JobOpenFn = std::int32_t(std::int32_t trace);
    using JobCloseFn = void(std::int32_t job);
    using CreateDocumentFn = std::int32_t(std::int32_t job, LPCWSTR path);
    using SetProgressManagerFn = void(std::int32_t job, IUnknown* sink);
    using SaveDocumentFn = std::int32_t(std::int32_t job);
    using AddLineFn = void(std::int32_t job, const LineRecord* line);
    using AddRectFn = void(std::int32_t job, const RectRecord* rect);
    using AddImageFn = void(std::int32_t job, const PictureRecord* picture);
    using AddOvalFn = void(std::int32_t job, const OvalRecord* oval);
    using AddTextAreaFn = std::int32_t(std::int32_t job, const RectRecord* rect);
    using AddParagraphToTextAreaFn = void(std::int32_t job, std::int32_t area, const TextItem* item);
    using SaveTextAreaFn = void(std::int32_t job, std::int32_t area);
    using AddPagePropertiesFn = void(std::int32_t job, std::int32_t orientation, std::int32_t heightTwips,
                                     std::int32_t widthTwips, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                     std::int32_t page);
    using AddTableFn = std::int32_t(std::int32_t job, std::int32_t continuation, std::int32_t floating, LPCWSTR name,
                                    const RectRecord* rect, std::int32_t* secondHandle);
    using AddRowFn = void(std::int32_t job, std::int32_t table, std::int32_t exactHeight, const RectRecord* rect);
    using SaveTableFn = void(std::int32_t job, std::int32_t table);
    using AddCellFn = void(std::int32_t job, std::int32_t table, const RectRecord* rect);
    using AddLinePropertyFn = void(std::int32_t job, LPCWSTR text, double spacing);
    using WriteLinePropertiesFn = void(std::int32_t job, const TextItem* item);
    using AddTextToCellFn = void(std::int32_t job, const TextItem* item);
    using AddImageToCellFn = void(std::int32_t job, const PictureRecord* picture);
    using AddRtfTextFn = void(std::int32_t job, LPCWSTR path, const RectRecord* rect);
    using AddRtfTextToCellFn = void(std::int32_t job, LPCWSTR path, bool inCell);
    using AddDummyToCellFn = void(std::int32_t job);
    using SetScalingFactorsFn = void(std::int32_t job, double widthPercent, double heightPercent);
    using SetGridFn = void(std::int32_t job, std::int32_t table, std::int32_t count, const double* edges);
    using SavePageFn = void(std::int32_t job, std::int32_t nextPage);
}
