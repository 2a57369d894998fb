/*
 * Loads Cairo's PDF into a qpdf document, edits its objects in memory and then writes the result
 * in one go. WriteFinishedDocument drives it: the helpers above it change the trailer, the pages'
 * annotations and the document root, and only afterwards do the writer and its output archive come
 * into being. One time stamp, taken at the start, serves the information dictionary, the XMP
 * metadata and the attached invoice. Compression, version and encryption are settings of the
 * writer, so they have to be made before its write call.
 */
#include "components/pdf_engine/pdf_finishing.h"

#include "components/pdf_engine/pdf_font_files.h"
#include "components/pdf_engine/pdf_navigation.h"
#include "components/pdf_engine/pdf_passwords.h"
#include "components/pdf_engine/pdf_xmp.h"
#include "platform/archive.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

// Only the pointer types of the standard library, as new code of qpdf is written.
#define POINTERHOLDER_TRANSITION 4
#include <lcms2.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <random>

namespace
{
/// The document's way to its file. qpdf's own file output forgets the failure of the last write and of the close (a
/// full disk), so the bytes go through an archive whose Close tells of every one.
class CArchivePipeline final : public Pipeline
{
public:
    // There is no next pipeline, as this one ends the chain. The archive is only referred to and
    // must outlive the pipeline.
    explicit CArchivePipeline(CArchive& archive) : Pipeline("output", nullptr), m_archive(archive) {}

    void write(unsigned char const* data, size_t length) override { m_archive.Write(CByteView(data, length)); }
    // Nothing is closed here; WriteFinishedDocument closes the archive itself once the writer is
    // done.
    void finish() override {}

private:
    CArchive& m_archive;
};

/// Annotation flag 3: a PDF/A link, like any other annotation, has to be printed.
constexpr int kPrintFlag = 4;

constexpr const char* kOutputCondition = "sRGB IEC61966-2.1";

using Handle = QPDFObjectHandle;

// newUnicodeString takes UTF-8 and picks the PDF string encoding itself, hence the conversion
// first.
Handle Text(CStringView text)
{
    return Handle::newUnicodeString(ToUtf8(text));
}

// Puts a new dictionary in place of the whole /Info entry, so nothing that Cairo wrote there
// survives.
void SetInformation(QPDF& pdf, const CPdfInformation& information, const std::string& date)
{
    Handle info = Handle::newDictionary();
    const std::pair<const char*, const CString*> entries[] = {{"/Title", &information.title},
                                                              {"/Author", &information.author},
                                                              {"/Subject", &information.subject},
                                                              {"/Keywords", &information.keywords},
                                                              {"/Producer", &information.producer}};
    for (const auto& [name, value] : entries)
    {
        // An empty value leaves its key out instead of storing an empty string.
        if (!value->empty())
            info.replaceKey(name, Text(*value));
    }
    info.replaceKey("/CreationDate", Handle::newString(date));
    info.replaceKey("/ModDate", Handle::newString(date));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
}

// Sets the flags of annotations of every kind, in all documents and not just PDF/A. The value
// replaces /F and is not merged into it, so other flags, such as hidden, are cleared.
void MakeLinksPrintable(QPDF& pdf)
{
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
    {
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations())
            annotation.getObjectHandle().replaceKey("/F", Handle::newInteger(kPrintFlag));
    }
}

// Lets Little CMS build the profile in memory, so no profile file has to be installed.
std::string MakeSrgbProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    std::string bytes;
    // The first call, without a buffer, only reports the size needed; the second fills the buffer.
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size))
    {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    // Closed before the check below, so that the throw does not leak the profile.
    if (profile)
        cmsCloseProfile(profile);
    if (bytes.empty())
        throw CException(u"The colour profile of the PDF/A document cannot be made.");
    return bytes;
}

void AddOutputIntent(QPDF& pdf)
{
    Handle profile = Handle::newStream(&pdf, MakeSrgbProfile());
    // The number of colour components in the profile, three for RGB; a PDF reader needs it to
    // interpret the ICC stream.
    profile.getDict().replaceKey("/N", Handle::newInteger(3));
    Handle intent = Handle::newDictionary();
    intent.replaceKey("/Type", Handle::newName("/OutputIntent"));
    intent.replaceKey("/S", Handle::newName("/GTS_PDFA1"));
    intent.replaceKey("/OutputConditionIdentifier", Handle::newString(kOutputCondition));
    intent.replaceKey("/Info", Handle::newString(kOutputCondition));
    intent.replaceKey("/DestOutputProfile", profile);
    Handle intents = Handle::newArray();
    intents.appendItem(pdf.makeIndirectObject(intent));
    pdf.getRoot().replaceKey("/OutputIntents", intents);
}

/// The invoice as an associated file of the document, as PDF/A-3 has it.
void AttachInvoice(QPDF& pdf, const std::string& xml, const CInvoiceProfile& invoice, const std::string& date)
{
    QPDFEFStreamObjectHelper stream = QPDFEFStreamObjectHelper::createEFStream(pdf, xml);
    stream.setSubtype("text/xml");
    stream.setCreationDate(date);
    stream.setModDate(date);
    // getKey hands back a handle to the same dictionary, not a copy, so the replacement changes
    // the stream's own parameters. The size counts the bytes of the XML before any compression.
    stream.getObjectHandle().getDict().getKey("/Params").replaceKey("/Size",
                                                                    Handle::newInteger(std::int64_t(xml.size())));
    const std::string name = ToUtf8(invoice.fileName);
    QPDFFileSpecObjectHelper file = QPDFFileSpecObjectHelper::createFileSpec(pdf, name, stream);
    file.setDescription("Electronic invoice");
    Handle spec = file.getObjectHandle();
    spec.replaceKey("/AFRelationship", Handle::newName("/" + ToUtf8(invoice.relationship)));
    // The same file specification goes into the embedded files, where viewers list attachments,
    // and into /AF below, which ties it to the document as a whole. The XML is thus stored once.
    QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(name, file);
    Handle associated = Handle::newArray();
    associated.appendItem(spec);
    pdf.getRoot().replaceKey("/AF", associated);
}

void MakePdfA(QPDF& pdf, const CPdfSettings& settings, std::time_t moment)
{
    // Stays empty when there is no invoice path or externalInvoice is set; then nothing is
    // attached and the XMP packet is made without an invoice profile.
    std::optional<CInvoiceProfile> invoice;
    if (!settings.invoicePath.empty() && !settings.externalInvoice)
    {
        const CInvoice file = ReadInvoice(settings.invoicePath);
        invoice = file.profile;
        AttachInvoice(pdf, std::string(AsChars(file.bytes)), *invoice, FormatPdfDate(moment));
    }
    // Built from the same information and moment as SetInformation uses, because PDF/A wants the
    // XMP metadata and the /Info entries to agree.
    Handle metadata = Handle::newStream(&pdf, MakeXmpPacket(settings.information, moment, invoice));
    metadata.getDict().replaceKey("/Type", Handle::newName("/Metadata"));
    metadata.getDict().replaceKey("/Subtype", Handle::newName("/XML"));
    pdf.getRoot().replaceKey("/Metadata", metadata);
    AddOutputIntent(pdf);
}

/// An owner password that nobody knows, so that the permissions hold when none was given.
std::string MakeOwnerPassword()
{
    std::random_device source;
    std::string password;
    // 32 hexadecimal digits of 4 bits each give 128 bits, and 32 bytes is also the most that a
    // password of the AES-128 level holds. The result is neither stored nor reported.
    for (int i = 0; i < 32; ++i)
        password += "0123456789abcdef"[source() % 16];
    return password;
}

/// The job refused a password that the level cannot hold when it was opened.
std::string EncodeCheckedPassword(CStringView password, PdfEncryptionLevel level)
{
    std::optional<std::string> encoded = EncodePassword(password, level);
    if (!encoded)
        throw CException(u"AES-128 encryption cannot hold the password.");
    return std::move(*encoded);
}

void Encrypt(QPDFWriter& writer, const CPdfEncryption& encryption)
{
    const PdfEncryptionLevel level = encryption.level;
    const std::string user = EncodeCheckedPassword(encryption.userPassword, level);
    const std::string owner =
        encryption.ownerPassword.empty() ? MakeOwnerPassword() : EncodeCheckedPassword(encryption.ownerPassword, level);
    const bool change = encryption.allowChanging, copy = encryption.allowCopying;
    // The flags go by position: reading aids are always allowed, then comes copying, then four
    // kinds of change (assembling pages, annotating, filling in forms, anything else) that
    // allowChanging switches together. With copying allowed and changing not, they read true,
    // true, false, false, false, false. The true after the printing right encrypts the metadata
    // too; the last one of the AES-128 call selects AES instead of RC4.
    if (level == PdfEncryptionLevel::AES256)
        writer.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, copy, change, change, change, change,
                                         encryption.allowPrinting ? qpdf_r3p_full : qpdf_r3p_none, true);
    else
        writer.setR4EncryptionParametersInsecure(user.c_str(), owner.c_str(), true, copy, change, change, change,
                                                 change, encryption.allowPrinting ? qpdf_r3p_full : qpdf_r3p_none, true,
                                                 true);
}
} // namespace

void WriteFinishedDocument(CStringView pages, CStringView output, const CPdfSettings& settings,
                           const CPdfFontUses& fonts)
{
    try
    {
        QPDF pdf;
        // The pages are Cairo's own, whose small slips qpdf mends without a word.
        pdf.setSuppressWarnings(true);
        // qpdf keeps the names it is given, not copies of them.
        const std::string input = ToNativePath(pages);
        // qpdf loads objects as they are needed, so the pages' file must stay in place until the
        // writer is done, and the output must be another file.
        pdf.processFile(input.c_str());
        const std::time_t moment = std::time(nullptr);
        SetInformation(pdf, settings.information, FormatPdfDate(moment));
        MakeLinksPrintable(pdf);
        ApplyFontChoices(pdf, fonts);
        SetNavigation(pdf, settings.navigation);
        if (settings.pdfA)
            MakePdfA(pdf, settings, moment);

        // Opened only after all edits, so a failure in one of them, such as an unreadable invoice,
        // leaves the output untouched. The writer refers to the pipeline and the pipeline to the
        // archive, so this order of declaration also destroys them safely, the last one first.
        CArchive file(output);
        CArchivePipeline pipeline(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        if (settings.compression == PdfCompression::None)
        {
            // Turning compression off would not unpack streams that are already compressed; the
            // decode level does that. The generalized level undoes filters such as Flate but
            // leaves JPEG pictures as they are. Without object streams, each object stands
            // readable by itself.
            writer.setCompressStreams(false);
            writer.setDecodeLevel(qpdf_dl_generalized);
            writer.setObjectStreamMode(qpdf_o_disable);
        }
        else
        {
            // Streams are compressed by the writer's default; this also packs small objects
            // together into compressed streams.
            writer.setObjectStreamMode(qpdf_o_generate);
        }
        if (settings.pdfA)
            writer.forcePDFVersion("1.7");
        if (settings.encryption.enabled)
            Encrypt(writer, settings.encryption);
        writer.write();
        // Reached only if the write succeeded; a failure to close still ends in the handlers
        // below.
        file.Close();
    }
    catch (const CException&)
    {
        // Errors that already carry a message of their own pass unchanged; those of qpdf and the
        // standard library are wrapped below, so callers have one type to catch.
        throw;
    }
    catch (const std::exception& failure)
    {
        throw CException(Concat({u"The PDF document could not be written: ", FromUtf8(failure.what())}));
    }
}
