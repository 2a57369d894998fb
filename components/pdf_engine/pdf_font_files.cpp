#include "components/pdf_engine/pdf_font_files.h"

#include "components/pdf_engine/pdf_fonts.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/text.h"

// Only the pointer types of the standard library, as new code of qpdf is written.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
using Handle = QPDFObjectHandle;

/// Font descriptor flags: a font of the standard Latin character set, and an italic one.
constexpr int kNonsymbolic = 32, kItalic = 64;

/// Cairo names a font of its own subset "ABCDEF+Name".
std::string WithoutSubsetTag(const std::string& name)
{
    const bool tagged = name.size() > 7 && name[6] == '+' &&
                        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
    return tagged ? name.substr(7) : name;
}

/// The name under which viewers look for an unembedded TrueType font: the face without blanks, and its style. A
/// character that a PDF name cannot hold as it is stands as "#" and its code.
std::string ViewerName(const CPdfFontUse& use)
{
    std::string name;
    for (const char c : ToUtf8(use.face))
    {
        const auto code = static_cast<unsigned char>(c);
        if (c == ' ')
            continue;
        if (std::isalnum(code) || std::strchr("-_.,+", c))
            name += c;
        else
            name += {'#', "0123456789ABCDEF"[code >> 4], "0123456789ABCDEF"[code & 15]};
    }
    if (use.bold || use.italic)
        name += use.bold && use.italic ? ",BoldItalic" : use.bold ? ",Bold" : ",Italic";
    return name;
}

bool IsTrueTypeFile(const std::string& file)
{
    return ToLower(FromUtf8(file)).ends_with(u".ttf");
}

void Rename(Handle& font, Handle& descriptor, const std::string& name)
{
    font.replaceKey("/BaseFont", Handle::newName("/" + name));
    descriptor.replaceKey("/FontName", Handle::newName("/" + name));
}

void SetFlags(Handle& descriptor, const CPdfFontUse& use)
{
    descriptor.replaceKey("/Flags", Handle::newInteger(kNonsymbolic | (use.italic ? kItalic : 0)));
}

/// A font of the Western code page that Cairo wrote: its glyphs are found by their characters' names.
bool IsWesternFont(Handle& font)
{
    if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font"))
        return false;
    Handle subtype = font.getKey("/Subtype");
    return (subtype.isNameAndEquals("/TrueType") || subtype.isNameAndEquals("/Type1")) &&
           font.getKey("/Encoding").isNameAndEquals("/WinAnsiEncoding") &&
           font.getKey("/FontDescriptor").isDictionary();
}

/// A copy of a font that was made to name a face that is left out, but whose glyphs are no Western ones and so are
/// embedded all the same, takes the name of its file's font again, its subset tag before it.
void RestoreFileFontName(Handle& font, const std::string& name, const CPdfFontUse& use)
{
    const std::string baseFont = font.getKey("/BaseFont").getName().substr(1);
    if (use.postScriptName.empty() || name == use.postScriptName)
        return;
    const std::string restored = baseFont.substr(0, baseFont.size() - name.size()) + use.postScriptName;
    font.replaceKey("/BaseFont", Handle::newName("/" + restored));
    if (Handle descriptor = font.getKey("/FontDescriptor"); descriptor.isDictionary())
        descriptor.replaceKey("/FontName", Handle::newName("/" + restored));
}
} // namespace

void ApplyFontChoices(QPDF& pdf, const CPdfFontUses& fonts)
{
    for (Handle font : pdf.getAllObjects())
    {
        if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font") ||
            !font.getKey("/BaseFont").isName())
            continue;
        const std::string name = WithoutSubsetTag(font.getKey("/BaseFont").getName().substr(1));
        const CPdfFontUse* found = fonts.Find(name);
        if (!found)
            continue;
        const CPdfFontUse& use = *found;
        if (!IsWesternFont(font))
        {
            RestoreFileFontName(font, name, use);
            continue;
        }
        Handle descriptor = font.getKey("/FontDescriptor");
        if (use.leaveOut)
        {
            for (const char* file : {"/FontFile", "/FontFile2", "/FontFile3"})
                descriptor.removeKey(file);
            Rename(font, descriptor, ViewerName(use));
            SetFlags(descriptor, use);
        }
        else if (use.whole && font.getKey("/Subtype").isNameAndEquals("/TrueType") &&
                 descriptor.getKey("/FontFile2").isStream() && IsTrueTypeFile(use.file))
        {
            // The whole file, whose glyphs the viewer finds through its own character map.
            const CByteArray bytes = ReadWholeFile(FromUtf8(use.file));
            Handle file = descriptor.getKey("/FontFile2");
            file.replaceStreamData(std::string(AsChars(bytes)), Handle::newNull(), Handle::newNull());
            file.getDict().replaceKey("/Length1", Handle::newInteger(std::int64_t(bytes.size())));
            Rename(font, descriptor, name);
            SetFlags(descriptor, use);
        }
    }
}
