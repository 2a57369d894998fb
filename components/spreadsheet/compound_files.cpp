#include "components/spreadsheet/compound_files.h"

#include <algorithm>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <mutex>
#include <optional>
#include <vector>

void InitCompoundFiles()
{
    static std::once_flag initialised;
    std::call_once(initialised,
                   []
                   {
                       gsf_init();
                       // A damaged file from strangers is reported by the reader that meets it; the library's own
                       // warnings would only go to standard error.
                       g_log_set_handler(
                           "libgsf:msole", G_LOG_LEVEL_MASK,
                           [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
                   });
}

namespace
{
/// The compound file's top-level names; none when it is no compound file.
std::optional<std::vector<std::string>> CompoundFileNames(const std::string& native)
{
    InitCompoundFiles();
    GsfInput* input = gsf_input_stdio_new(native.c_str(), nullptr);
    if (!input)
        return std::nullopt;
    GsfInfile* compound = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);
    if (!compound)
        return std::nullopt;
    std::vector<std::string> names;
    for (int index = 0; index < gsf_infile_num_children(compound); ++index)
    {
        if (const char* name = gsf_infile_name_by_index(compound, index))
            names.emplace_back(name);
    }
    g_object_unref(compound);
    return names;
}
} // namespace

bool IsCompoundFile(const std::string& native)
{
    return CompoundFileNames(native).has_value();
}

bool IsEncryptedPackage(const std::string& native)
{
    const auto names = CompoundFileNames(native);
    return names && std::any_of(names->begin(), names->end(),
                                [](const std::string& name)
                                { return g_ascii_strcasecmp(name.c_str(), "EncryptedPackage") == 0; });
}
