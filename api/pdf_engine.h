// The entry points of vxrv23xl.dll, the PDF engine module. It is loaded at run time and found by these names only.
//
// A job is made, given its options as pairs of texts, opened on its file, given one enhanced metafile per page and
// finished; then it is freed, whatever happened before.
#pragma once

#include "platform/metafile_handle.h"

namespace PdfEntry
{
using CreateJob = std::int32_t();
using FreeJob = void(std::int32_t job);
/// 0 when the job acts on the option; anything else refuses it.
using SetOption = std::int32_t(std::int32_t job, LPCWSTR key, LPCWSTR value);
using Unused = std::int32_t();
/// Negative when the file cannot be made, or the options contradict one another.
using Open = std::int32_t(std::int32_t job, LPCWSTR fileName);
/// 0 when the whole document was written.
using Finish = std::int32_t(std::int32_t job);
/// Non-zero when the page could not be drawn.
using AddPage = std::int32_t(std::int32_t job, HENHMETAFILE page);

constexpr const char* kCreateJob = "hufehhe";
constexpr const char* kFreeJob = "5hu54heb";
constexpr const char* kSetOption = "874zhejfheg";
constexpr const char* kOpen = "hrh4tberj";
constexpr const char* kFinish = "54h4fhrhu4gz";
constexpr const char* kAddPage = "nr94h579htruhnb";
/// Resolved by the exporter, never called.
constexpr const char* kUnused[] = {"z85hfehfbeh",  "jft4j54h5ihr", "kjfrejtoihjt4th", "asdnq34pbiq3cf45",
                                   "sivn43i5nnsd", "sdlknv54safd", "afwiobsdagozib"};
} // namespace PdfEntry

namespace PdfOption
{
constexpr CStringView Title = u"PDF.Title";
constexpr CStringView Author = u"PDF.Author";
constexpr CStringView Subject = u"PDF.Subject";
constexpr CStringView Keywords = u"PDF.Keywords";
constexpr CStringView Producer = u"PDF.Producer";
constexpr CStringView JPEGQuality = u"Picture.JPEGQuality";
constexpr CStringView CreateAutoLinks = u"PDF.Options.CreateAutoLinks";
constexpr CStringView CompressStreamMethod = u"PDF.CompressStreamMethod";
constexpr CStringView EncryptFile = u"PDF.Encryption.EncryptFile";
constexpr CStringView EncryptionLevel = u"PDF.Encryption.Level";
constexpr CStringView EnablePrinting = u"PDF.Encryption.EnablePrinting";
constexpr CStringView EnableChanging = u"PDF.Encryption.EnableChanging";
constexpr CStringView EnableCopying = u"PDF.Encryption.EnableCopying";
constexpr CStringView OwnerPassword = u"PDF.OwnerPassword";
constexpr CStringView UserPassword = u"PDF.UserPassword";
constexpr CStringView PDFAMode = u"PDF.PDFAMode";
constexpr CStringView ZUGFeRDXmlPath = u"PDF.ZUGFeRDXmlPath";
constexpr CStringView ZUGFeRDModulePath = u"PDF.ZUGFeRDModulePath";
constexpr CStringView FontMode = u"PDF.FontMode";
constexpr CStringView ExcludedFonts = u"PDF.ExcludedFonts";
constexpr CStringView PageMode = u"PDF.PageMode";
constexpr CStringView TransitionEffect = u"PDF.TransitionEffect";
constexpr CStringView AddOutline = u"PDF.AddOutline";
constexpr CStringView MaxOutlineDepth = u"PDF.MaxOutlineDepth";
constexpr CStringView FitText = u"PDF.FitText";
constexpr CStringView FitToPage = u"PDF.FitToPage";
constexpr CStringView ExactPositioning = u"PDF.ExactPositioning";
} // namespace PdfOption

/// "PDF.FontMode": which fonts the document carries, in the order of the options dialog's list.
enum class PdfFontMode
{
    NoFonts = 0,            ///< none: viewers take their own fonts of those names
    WholeButStandard = 1,   ///< whole fonts, but not the standard fonts that every viewer has
    SubsetsButStandard = 2, ///< the glyphs in use, but not the standard fonts
    WholeFonts = 3,         ///< every font whole, so that the document can be edited
    Outlines = 4,           ///< no fonts: every text is drawn as the outlines of its glyphs
    Subsets = 5             ///< the glyphs in use of every font
};

/// "PDF.PageMode": what the viewer shows beside the first page.
enum class PdfPageMode
{
    PageOnly = 0,
    Bookmarks = 1,
    Thumbnails = 2,
    FullScreen = 3
};

/// "PDF.TransitionEffect": 0 for none, else the transition from page to page in a presentation, in this order.
constexpr const char* kPdfTransitions[] = {"Split", "Blinds", "Box",   "Wipe",    "Dissolve", "Glitter",
                                           "Fly",   "Push",   "Cover", "Uncover", "Fade"};

/// "PDF.CompressStreamMethod".
enum class PdfCompression
{
    None = 0,
    Flate = 1
};

/// "PDF.Encryption.Level".
enum class PdfEncryptionLevel
{
    AES128 = 0,
    AES256 = 1
};
