// The 48 entry points. Nothing thrown inside passes them: a failed call fails its job, and the job's save says so.
#include "components/export_assembly/assembly_jobs.h"

namespace
{
// Meant to run inside the function handed to RunOnJob, so that the exception is thrown there. It
// finds nothing before CreateDocument, nor after a save that succeeded, since Save empties the
// member. A job that holds a presentation has no document either, because Create allows only one
// of the two.
CDocxDocument& DocumentOf(CAssemblyJob& job)
{
    if (!job.document)
        throw CException(u"No document has been created in this job.");
    return *job.document;
}

// The reference is for the current call only: a successful Save destroys the presentation behind
// it.
CPptxPresentation& PresentationOf(CAssemblyJob& job)
{
    if (!job.presentation)
        throw CException(u"No presentation has been created in this job.");
    return *job.presentation;
}

/// Calls that answer nothing but fail their job all the same.
template <class Call>
void OnDocument(std::int32_t job, Call call)
{
    RunOnJob(job, 0,
             [&call](CAssemblyJob& open)
             {
                 // The 1 merely ends the job's function with a value. OnDocument drops what
                 // RunOnJob answers, so a caller of these entry points learns nothing of a failure
                 // from the call itself.
                 call(DocumentOf(open));
                 return 1;
             });
}

// Runs a call on the job's presentation and passes its answer on, such as the handle of a new text
// area. A call that answers nothing counts as 1.
template <class Call>
std::int32_t OnPresentation(std::int32_t job, Call call)
{
    return RunOnJob(job, 0,
                    [&call](CAssemblyJob& open)
                    {
                        // Decided at compile time: the function from PPAddRect answers void and
                        // takes the first branch, the one from PPAddTable answers a handle and
                        // takes the second. A plain "if" would not compile here, since a void
                        // return and an integer return cannot stand in one function.
                        if constexpr (std::is_void_v<decltype(call(PresentationOf(open)))>)
                        {
                            call(PresentationOf(open));
                            return 1;
                        }
                        else
                            return call(PresentationOf(open));
                    });
}

/// Begins the job's one document or presentation.
template <class Kind>
std::int32_t Create(std::int32_t job, LPCWSTR path, std::unique_ptr<Kind> CAssemblyJob::*member)
{
    // A null path or a second creation is answered with 0 and throws nothing. Both members are
    // tested whichever kind is asked for, so a job with an open document refuses a presentation
    // too. After a successful save the members are empty and the job can begin another.
    return RunOnJob(job, 0,
                    [path, member](CAssemblyJob& open)
                    {
                        if (!path || open.presentation || open.document)
                            return 0;
                        // The member is set only once the constructor has returned, so a
                        // constructor that throws leaves it empty.
                        open.*member = std::make_unique<Kind>(path);
                        return 1;
                    });
}

/// Completes the job's document or presentation.
template <class Kind>
std::int32_t Save(std::int32_t job, std::unique_ptr<Kind> CAssemblyJob::*member)
{
    // The object is dropped after its own Save has returned. If that throws, the reset is skipped
    // and the object stays in the job. A second save after a good one finds the member empty and
    // throws.
    return RunOnJob(job, 0,
                    [member](CAssemblyJob& open)
                    {
                        if (!(open.*member))
                            throw CException(u"Nothing has been created in this job.");
                        (open.*member)->Save();
                        (open.*member).reset();
                        return 1;
                    });
}

// Turns a null record into an exception. Call it within the function given to RunOnJob, as the
// entry points here do: in the body of the entry point itself, the exception would leave an extern
// "C" function.
template <class Record>
const Record& Given(const Record* record)
{
    if (!record)
        throw CException(u"A record is missing.");
    return *record;
}

// The same test for a path, with the same need to be called inside the job's function. Create does
// not use it, as it answers 0 for a null path.
LPCWSTR GivenPath(LPCWSTR path)
{
    if (!path)
        throw CException(u"A file name is missing.");
    return path;
}
} // namespace

extern "C"
{
    // Presentations.

    std::int32_t JobOpenPP(std::int32_t trace)
    {
        return OpenJob(trace != 0);
    }

    void JobClosePP(std::int32_t job)
    {
        CloseJob(job);
    }

    std::int32_t CreatePresentation(std::int32_t job, LPCWSTR path)
    {
        // The member pointer chooses the kind: Create deduces the class to construct from the
        // member's type.
        return Create(job, path, &CAssemblyJob::presentation);
    }

    std::int32_t SavePresentation(std::int32_t job)
    {
        return Save(job, &CAssemblyJob::presentation);
    }

    std::int32_t AddNewSlide(std::int32_t job, std::int32_t width, std::int32_t height, std::int32_t animation)
    {
        // Width and height are in 1/1000 mm, so 297000 by 210000 is an A4 page on its side. The
        // first slide's size becomes that of the whole presentation.
        return OnPresentation(job, [=](CPptxPresentation& p) { p.AddSlide(width, height, animation); });
    }

    std::int32_t PPAddRect(std::int32_t job, const RectRecord* rect)
    {
        // The capture copies the pointer, not the record, which is tested and read while the job's
        // function runs.
        return OnPresentation(job, [=](CPptxPresentation& p) { p.AddRect(Given(rect)); });
    }

    std::int32_t PPAddOval(std::int32_t job, const OvalRecord* oval)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.AddOval(Given(oval)); });
    }

    std::int32_t PPAddLine(std::int32_t job, const LineRecord* line)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.AddLine(Given(line)); });
    }

    std::int32_t PPAddTextArea(std::int32_t job, const RectRecord* rect)
    {
        // The return inside the lambda matters: it makes the answer the new area's handle, which
        // the next two calls take. Without it each area would be answered with 1.
        return OnPresentation(job, [=](CPptxPresentation& p) { return p.AddTextArea(Given(rect)); });
    }

    std::int32_t PPAddParagraphToTextArea(std::int32_t job, std::int32_t area, const TextItem* item)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.TextAreas().Add(area, Given(item)); });
    }

    std::int32_t PPSaveTextArea(std::int32_t job, std::int32_t area)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.SaveTextArea(area); });
    }

    std::int32_t PPAddImage(std::int32_t job, const PictureRecord* picture)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.AddImage(Given(picture)); });
    }

    std::int32_t PPAddTable(std::int32_t job, const RectRecord* rect)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { return p.AddTable(Given(rect)); });
    }

    std::int32_t PPAddRow(std::int32_t job, std::int32_t table, const RectRecord* rect)
    {
        // Rows of a presentation always pass true here, where AddRow passes on its caller's
        // exactHeight.
        return OnPresentation(job, [=](CPptxPresentation& p) { p.Tables().AddRow(table, Given(rect), true); });
    }

    std::int32_t PPSaveTable(std::int32_t job, std::int32_t table)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.SaveTable(table); });
    }

    std::int32_t PPAddCell(std::int32_t job, std::int32_t table, const RectRecord* rect)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.Tables().AddCell(table, Given(rect)); });
    }

    std::int32_t PPAddDummyToCell(std::int32_t job)
    {
        // Changes nothing, but still goes through PresentationOf, so it throws in a job without a
        // presentation.
        return OnPresentation(job, [](CPptxPresentation&) {});
    }

    std::int32_t PPSetGrid(std::int32_t job, std::int32_t table, std::int32_t count, const double* edges)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.Tables().SetGrid(table, EdgesOf(count, edges)); });
    }

    std::int32_t PPAddTextToCell(std::int32_t job, const TextItem* item)
    {
        // Neither table nor cell is named, so where the text goes depends on the table calls made
        // before.
        return OnPresentation(job, [=](CPptxPresentation& p) { p.Tables().AddText(Given(item)); });
    }

    std::int32_t PPAddImageToCell(std::int32_t job, const PictureRecord* picture)
    {
        return OnPresentation(job, [=](CPptxPresentation& p) { p.Tables().AddPicture(Given(picture)); });
    }

    std::int32_t PPSetProgressManager(std::int32_t job, IUnknown*)
    {
        // The sink is neither stored nor called, and no reference to it is taken.
        return OnPresentation(job, [](CPptxPresentation&) {});
    }

    // Documents.

    std::int32_t JobOpen(std::int32_t trace)
    {
        return OpenJob(trace != 0);
    }

    void JobClose(std::int32_t job)
    {
        CloseJob(job);
    }

    std::int32_t CreateDocument(std::int32_t job, LPCWSTR path)
    {
        return Create(job, path, &CAssemblyJob::document);
    }

    // Touches neither job nor sink, unlike PPSetProgressManager, which needs a presentation in the
    // job.
    void SetProgressManager(std::int32_t, IUnknown*) {}

    std::int32_t SaveDocument(std::int32_t job)
    {
        return Save(job, &CAssemblyJob::document);
    }

    void AddLine(std::int32_t job, const LineRecord* line)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.AddLine(Given(line)); });
    }

    void AddRect(std::int32_t job, const RectRecord* rect)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.AddRect(Given(rect)); });
    }

    void AddImage(std::int32_t job, const PictureRecord* picture)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.AddImage(Given(picture)); });
    }

    void AddOval(std::int32_t job, const OvalRecord* oval)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.AddOval(Given(oval)); });
    }

    std::int32_t AddTextArea(std::int32_t job, const RectRecord* rect)
    {
        // Goes to RunOnJob directly, because OnDocument would lose the handle.
        return RunOnJob(job, 0, [=](CAssemblyJob& open) { return DocumentOf(open).AddTextArea(Given(rect)); });
    }

    void AddParagraphToTextArea(std::int32_t job, std::int32_t area, const TextItem* item)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.TextAreas().Add(area, Given(item)); });
    }

    void SaveTextArea(std::int32_t job, std::int32_t area)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.SaveTextArea(area); });
    }

    void AddPageProperties(std::int32_t job, std::int32_t orientation, std::int32_t heightTwips,
                           std::int32_t widthTwips, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t)
    {
        // Orientation 2 becomes true and any other value false. Height comes before width, the
        // reverse of AddNewSlide. The five unnamed values are not used.
        OnDocument(job, [=](CDocxDocument& d) { d.SetPageProperties(orientation == 2, heightTwips, widthTwips); });
    }

    std::int32_t AddTable(std::int32_t job, std::int32_t, std::int32_t, LPCWSTR, const RectRecord* rect,
                          std::int32_t* secondHandle)
    {
        // Cleared before the job runs, so the caller reads 0 here even if the table cannot be
        // opened. The table's only handle is the answer.
        if (secondHandle)
            *secondHandle = 0;
        return RunOnJob(job, 0, [=](CAssemblyJob& open) { return DocumentOf(open).AddTable(Given(rect)); });
    }

    void AddRow(std::int32_t job, std::int32_t table, std::int32_t exactHeight, const RectRecord* rect)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.Tables().AddRow(table, Given(rect), exactHeight != 0); });
    }

    void SaveTable(std::int32_t job, std::int32_t table)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.SaveTable(table); });
    }

    void AddCell(std::int32_t job, std::int32_t table, const RectRecord* rect)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.Tables().AddCell(table, Given(rect)); });
    }

    void AddLineProperty(std::int32_t job, LPCWSTR text, double spacing)
    {
        // A null text counts as an empty one here and does not throw, unlike a null record or
        // path.
        OnDocument(job, [=](CDocxDocument& d) { d.AddLineProperty(text ? text : u"", spacing); });
    }

    void WriteLineProperties(std::int32_t job, const TextItem* item)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.WriteLineProperties(Given(item)); });
    }

    void AddTextToCell(std::int32_t job, const TextItem* item)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.Tables().AddText(Given(item)); });
    }

    void AddImageToCell(std::int32_t job, const PictureRecord* picture)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.Tables().AddPicture(Given(picture)); });
    }

    void AddRtfText(std::int32_t job, LPCWSTR path, const RectRecord* rect)
    {
        // Both arguments are tested before AddRtfText is entered. The language leaves their order
        // open, so when both are null either message may be the one thrown.
        OnDocument(job, [=](CDocxDocument& d) { d.AddRtfText(GivenPath(path), Given(rect)); });
    }

    void AddRtfTextToCell(std::int32_t job, LPCWSTR path, bool)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.AddRtfTextToCell(GivenPath(path)); });
    }

    void AddDummyToCell(std::int32_t job)
    {
        OnDocument(job, [](CDocxDocument&) {});
    }

    void SetScalingFactors(std::int32_t job, double widthPercent, double heightPercent)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.SetScaling(widthPercent, heightPercent); });
    }

    void SetGrid(std::int32_t job, std::int32_t table, std::int32_t count, const double* edges)
    {
        OnDocument(job, [=](CDocxDocument& d) { d.Tables().SetGrid(table, EdgesOf(count, edges)); });
    }

    void SavePage(std::int32_t job, std::int32_t)
    {
        // The number of the next page is not used: this call only ends the current one.
        OnDocument(job, [](CDocxDocument& d) { d.EndPage(); });
    }
}
