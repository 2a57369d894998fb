// Embedding the invoice with an external converter: a program, or a Java archive run by the installed Java runtime.
#include "api/host_module.h"
#include "page_exports/pdf/pdf_exporter.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace
{
constexpr CStringView kJavaKey = uR"(SOFTWARE\JavaSoft\Java Runtime Environment)";
/// Where a 32-bit runtime registers itself on a 64-bit system.
constexpr CStringView kJavaKey32 = uR"(SOFTWARE\WOW6432Node\JavaSoft\Java Runtime Environment)";
constexpr double kLowestJavaVersion = 1.6;
/// The runtime's program without a console window; here the plain one.
constexpr CStringView kJavaProgram = uR"(bin\java)";

std::optional<CString> QueryJava(CStringView subkey, CStringView name)
{
    for (const CStringView key : {kJavaKey, kJavaKey32})
    {
        std::optional<CString> value = RegQueryValue(HKEY_LOCAL_MACHINE, Concat({key, subkey}), name);
        if (value && !value->empty())
            return value;
    }
    return std::nullopt;
}

/// The folder of an installed Java runtime of version 1.6 or later. "1.10" reads as 1.1, as it always has.
std::optional<CString> FindJavaHome()
{
    const std::optional<CString> version = QueryJava({}, u"CurrentVersion");
    if (!version || ToDouble(CStringView(*version).substr(0, 3)) < kLowestJavaVersion)
        return std::nullopt;
    return QueryJava(Concat({u"\\", *version}), u"JavaHome");
}

bool EndsWithJar(CStringView name)
{
    return name.ends_with(u"jar");
}

CString MakeTemporaryOutput()
{
    char16_t buffer[261] = {};
    HostGetTempFileName(u"rvex", u"pdf", buffer, 260, nullptr);
    return CString(ViewOf(buffer));
}

bool HasContent(CStringView path)
{
    return FileExists(path) && !ReadWholeFile(path).empty();
}
} // namespace

int CExportTypePDF::UseZUGFeRD(const CRvExportOptions& options, const CString&)
{
    DebugLog(Trace::Enter, u"CExportTypePDF::UseZUGFeRD");
    const CString xml = options.GetOption(Key::ZUGFeRDXmlPath);
    const CString converter = options.GetOption(Key::ZUGFeRDModulePath);
    const auto leave = [&](int result)
    {
        DebugLog(Trace::Leave, u"CExportTypePDF::UseZUGFeRD=%d", result);
        return result;
    };
    if (!FileExists(xml))
    {
        DebugLog(Trace::Plain, u"The XML File given by RVOption 'PDF.ZUGFeRDXmlPath' does not exist! File: %s", xml);
        return leave(0);
    }
    if (converter.empty())
    {
        DebugLog(Trace::Leave, u"CExportTypePDF::UseZUGFeRD=%d (using internal support)", 1);
        return 1;
    }
    const std::optional<CString> javaHome = FindJavaHome();
    if (!javaHome)
    {
        DebugLog(Trace::Plain,
                 u"Java is not installed or Java version is not supported (Version 1.6 or higher is needed)");
        return leave(0);
    }
    if (!FileExists(converter))
    {
        DebugLog(Trace::Plain, u"The ZUGFeRD Module Filename is not valid!");
        return leave(0);
    }

    const CString pdf = m_sOutputFile;
    const CTemporaryFile output(MakeTemporaryOutput());
    // An argument vector: a quote or a blank in a path is part of the path.
    std::vector<std::string> arguments;
    CString program = converter;
    if (EndsWithJar(converter))
    {
        program = WithTrailingSeparator(*javaHome) + CString(kJavaProgram);
        arguments = {"-jar", ToNativePath(converter)};
    }
    for (const auto& argument : {std::pair<const char*, CStringView>{"-command", u""},
                                 {"-inpdf", pdf},
                                 {"-inxml", xml},
                                 {"-outpdf", output.GetPath()}})
    {
        arguments.emplace_back(argument.first);
        arguments.push_back(argument.second.empty() ? "embed" : ToNativePath(argument.second));
    }
    const CWaitCursor waitCursor;
    if (!RunProgram(program, arguments))
    {
        DebugLog(Trace::Plain, u"The ZUGFeRD Module could not be started.");
        return leave(0);
    }
    // The name service makes the file empty: only a converter that wrote into it has converted.
    if (output.GetPath().empty() || !HasContent(output.GetPath()) || !CopyFile(output.GetPath(), pdf))
    {
        DebugLog(Trace::Plain, u"The converted PDF file does not exist! File: %s", pdf);
        return leave(0);
    }
    return leave(1);
}
