#include "xhtml_exports/xhtml/mhtml_container.h"

#include "frame/text_file.h"
#include "platform/base64.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace
{
constexpr std::size_t kLongestLine = 73;
constexpr CStringView kPartStart = u"------=_NextPart_000_0000_0123456.199720816\r\n";

/// Where a line of more than kLongestLine characters is cut: never inside an escape, whose "=" may stand at the
/// 71st, 72nd or 73rd place, nor between the halves of a surrogate pair.
std::size_t FindCut(CStringView rest)
{
    std::size_t cut = kLongestLine;
    const std::size_t escape = rest.substr(70, 3).find(u'=');
    if (escape == 1 || escape == 2)
        cut = 70;
    return LeadingCharacters(rest, cut).size();
}

void AppendPiece(CString& out, CStringView piece, bool soft)
{
    out.append(piece);
    if (!piece.empty() && piece.back() == u' ')
        out.replace(out.size() - 1, 1, u"=20");
    if (soft)
        out.push_back(u'=');
    out.append(u"\r\n");
}

/// A picture that cannot be read whole gets an empty part; one that cannot be opened throws.
CString ReadFileAsBase64(CStringView path)
{
    CFile file(path, CFile::Mode::Read);
    CByteArray bytes(file.GetLength());
    CString text;
    if (file.Read(bytes.data(), bytes.size()) == bytes.size())
        CBase64Coding::Encode(bytes, text);
    return text;
}

class CMHTMLWriter
{
public:
    /// The container takes the target's place only when it is whole: a failed one leaves an earlier file as it was.
    explicit CMHTMLWriter(CStringView target) : m_file(target, CFile::Mode::Replace) {}

    void WriteHeader()
    {
        Put(u"Content-Type: multipart/related;\r\n"
            u"\tboundary=\"----=_NextPart_000_0000_0123456.199720816\";\r\n"
            u"\ttype=\"text/html\"\r\n\r\n"
            u"This is a multi-part message in MIME format.\r\n\r\n");
        Put(kPartStart);
        Put(u"Content-Type: text/html;\r\n");
        Put(Format(u"\tcharset=\"%s\"\r\n", u"UTF-8"));
        Put(u"Content-Transfer-Encoding: quoted-printable\r\n\r\n");
    }

    void WriteDocument(CStringView source)
    {
        CStdioFileEx input(source, CStdioFileEx::Mode::Read);
        input.SetCodePage(CP_UTF8);
        for (CString line; input.ReadString(line);)
            Put(EncodeQuotedPrintableLine(line));
        input.Close();
    }

    /// Every picture is labelled a JPEG, whatever it is: readers go by the content.
    void WritePicturePart(CStringView path)
    {
        const CString name = GetFileNameFromPath(path);
        const CString body = ReadFileAsBase64(path);
        Put(kPartStart);
        Put(u"Content-Type: image/jpeg\r\n");
        Put(u"Content-Transfer-Encoding: base64\r\n");
        Put(Format(u"Content-Location: cid:%s\r\n", name));
        Put(Format(u"Content-Id: %s\r\n\r\n", name));
        Put(body);
        Put(u"\r\n\r\n\r\n");
    }

    void WriteTrailer()
    {
        Put(u"\r\n------=_NextPart_000_0000_0123456.199720816--\r\n");
        m_file.Close();
    }

private:
    void Put(CStringView text) { WriteUTF8(m_file, text); }

    CArchive m_file;
};
} // namespace

CString EncodeQuotedPrintableLine(CStringView line)
{
    CString rest(line);
    ReplaceAll(rest, u"=", u"=3D");
    CString out;
    CStringView view = rest;
    do
    {
        if (view.size() <= kLongestLine)
        {
            AppendPiece(out, view, false);
            break;
        }
        const std::size_t cut = FindCut(view);
        AppendPiece(out, view.substr(0, cut), true);
        view.remove_prefix(cut);
    } while (!view.empty());
    return out;
}

void WriteMHTML(CStringView source, CStringView target, const CStringList& pictures)
{
    CMHTMLWriter writer(target);
    writer.WriteHeader();
    writer.WriteDocument(source);
    for (const CString& picture : pictures)
        writer.WritePicturePart(picture);
    writer.WriteTrailer();
}
