// Texts, icons and dialog templates, looked up by id in a resource module.
#pragma once

#include "platform/control.h"

#include <memory>
#include <optional>

struct CTextResource
{
    int id;
    CStringView text;
};

/// A drawing in characters: "#" outline, "." paper, "*" the accent colour, anything else transparent.
struct CIconResource
{
    int id;
    COLORREF accent;
    std::span<const std::string_view> rows;
};

struct CResourceTable
{
    std::vector<CTextResource> texts;
    std::vector<CIconResource> icons;
    std::vector<CDialogTemplate> dialogs;
};

/// What a resource module exports, under this name.
extern "C" const CResourceTable* RavoraGetResources();

struct CIcon
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; ///< row by row: a COLORREF with its opacity in the high byte
};

std::optional<CString> LoadString(HMODULE module, int id);
std::unique_ptr<CIcon> LoadIcon(HMODULE module, int id, int width, int height);
const CDialogTemplate* FindDialogTemplate(HMODULE module, int id);
