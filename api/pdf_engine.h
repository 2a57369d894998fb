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
} // namespace PdfOption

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
