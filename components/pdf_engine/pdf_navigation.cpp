/*
 * Adds to a document held in memory by qpdf what a viewer needs to lead through it. SetNavigation
 * works on one list of pages: it first gives each page its transition, then builds a flat chain of
 * bookmarks in page order, and last names the first view in the document's root. Nothing is
 * written to disk here.
 */
#include "components/pdf_engine/pdf_navigation.h"

// Only the pointer types of the standard library, as new code of qpdf is written.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <string>

namespace
{
using Handle = QPDFObjectHandle;

/// "PDF.PageMode" as the viewer's first view.
constexpr const char* kPageModes[] = {"/UseNone", "/UseOutlines", "/UseThumbs", "/FullScreen"};

/// A bookmark for each page, which shows the whole page.
void AddPageBookmarks(QPDF& pdf, std::vector<QPDFPageObjectHelper>& pages)
{
    // The root and its items refer to one another in circles, which only indirect objects can do.
    Handle outlines = pdf.makeIndirectObject(Handle::newDictionary());
    outlines.replaceKey("/Type", Handle::newName("/Outlines"));
    Handle previous;
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        Handle item = pdf.makeIndirectObject(Handle::newDictionary());
        item.replaceKey("/Title", Handle::newUnicodeString("Page " + std::to_string(i + 1)));
        item.replaceKey("/Parent", outlines);
        Handle destination = Handle::newArray();
        destination.appendItem(pages[i].getObjectHandle());
        destination.appendItem(Handle::newName("/Fit"));
        item.replaceKey("/Dest", destination);
        // Uninitialised only in the first round. With three pages, /First is item 1, items 1-2 and
        // 2-3 are linked both ways, and /Last becomes item 3.
        if (previous.isInitialized())
        {
            item.replaceKey("/Prev", previous);
            previous.replaceKey("/Next", item);
        }
        else
            outlines.replaceKey("/First", item);
        previous = item;
    }
    // Needs at least one item, hence the caller's check for an empty page list.
    outlines.replaceKey("/Last", previous);
    outlines.replaceKey("/Count", Handle::newInteger(std::int64_t(pages.size())));
    pdf.getRoot().replaceKey("/Outlines", outlines);
}

} // namespace

void SetNavigation(QPDF& pdf, const CPdfNavigation& navigation)
{
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (navigation.transition > 0)
    {
        for (QPDFPageObjectHelper& page : pages)
        {
            Handle transition = Handle::newDictionary();
            transition.replaceKey("/Type", Handle::newName("/Trans"));
            // Setting 0 means no transition, so 1 takes the table's first name.
            transition.replaceKey("/S", Handle::newName(std::string("/") + kPdfTransitions[navigation.transition - 1]));
            transition.replaceKey("/D", Handle::newInteger(1));
            page.getObjectHandle().replaceKey("/Trans", transition);
        }
    }
    if (navigation.addOutline && !pages.empty())
        AddPageBookmarks(pdf, pages);
    // The enumerator's value is the index: its order and that of kPageModes must change together.
    pdf.getRoot().replaceKey("/PageMode", Handle::newName(kPageModes[static_cast<int>(navigation.pageMode)]));
}
