/*
 * Merges the tables that the format files hand over during static initialisation into one table,
 * and gives the engine a pointer to it. Each static CResourceSet copies its texts, icons and
 * dialogs to the end of the shared table, so the order of entries between files follows the order
 * of their initialisation.
 */
#include "engine/resources/resource_tables.h"

namespace
{
// clang-format off
constexpr std::string_view kSheet[] = {
    "  #########     ",
    "  #.......##    ",
    "  #.......#.#   ",
    "  #.......####  ",
    "  #.####.....#  ",
    "  #..........#  ",
    "  #.########.#  ",
    "  #..........#  ",
    " ************#  ",
    " ************#  ",
    " ************#  ",
    " ************#  ",
    "  #..........#  ",
    "  #.######...#  ",
    "  #..........#  ",
    "  ############  ",
};
// clang-format on

CResourceTable& GetWholeTable()
{
    // Built on first use, because the static sets of other files may be constructed before this
    // file's own statics.
    static CResourceTable whole;
    return whole;
}

template <class Resource>
void Append(std::vector<Resource>& whole, const std::vector<Resource>& part)
{
    whole.insert(whole.end(), part.begin(), part.end());
}
} // namespace

CResourceSet::CResourceSet(const CResourceTable& table)
{
    Append(GetWholeTable().texts, table.texts);
    Append(GetWholeTable().icons, table.icons);
    Append(GetWholeTable().dialogs, table.dialogs);
}

CIconResource SheetIcon(int id, COLORREF accent)
{
    return {id, accent, kSheet};
}

std::vector<CControlTemplate> WithPictureControls(CStringView jpegGroup, std::vector<CControlTemplate> ownControls)
{
    // The shared controls go in front: own controls {2707, 120} become 105, 103, 104, 107, 2707,
    // 120.
    ownControls.insert(ownControls.begin(), {
                                                {105, ControlKind::DropDownList, u"Picture resolution"},
                                                {103, ControlKind::DropDownList, u"Colour depth"},
                                                {104, ControlKind::Slider, u"JPEG quality", jpegGroup},
                                                {107, ControlKind::Label, u"", jpegGroup},
                                            });
    return ownControls;
}

const CResourceTable* RavoraGetResources()
{
    return &GetWholeTable();
}
