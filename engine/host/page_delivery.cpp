/*
 * Fits a page tree to an exporter's wishes before the page is delivered. Prepare walks the page's
 * objects and, through tables, their cells, and asks for each kind how it is wanted. The answer is
 * written into the object, a picture is offered where one is asked for, and what is not wanted is
 * hidden. Prepare sets the current page and picture provider first, since the helpers work on
 * them.
 */
#include "engine/host/page_delivery.h"

#include "api/font_description.h"
#include "api/report_objects.h"
#include "platform/format.h"

namespace
{
int GetNumericOption(IRvXExport& exporter, RvxExportOption id, int fallback, int smallest = 1)
{
    std::intptr_t value = 0;
    // Anything but S_OK, or a value below the smallest, leaves the default. A quality of 0 is
    // accepted, a resolution of 0 is not.
    return exporter.GetOption(id, &value) == S_OK && value >= smallest ? ClampToInt(value) : fallback;
}

/// The cell keeps its place, its frame and its fill.
void HideContent(CPropertyEntry& cell)
{
    if (CPropertyEntry* type = cell.Find(u"Type"))
        type->isHidden = true;
    const CPropertyEntry* properties = cell.Find(kTypeDependentProperties);
    // The assignment with "or" keeps entries hidden that were hidden before.
    for (CPropertyEntry* entry = properties ? properties->firstChild : nullptr; entry; entry = entry->next)
        entry->isHidden |= entry->name == u"Paragraph" || entry->name == u"Text" || entry->name == u"Line";
}
} // namespace

CPageDelivery::CPageDelivery(IRvXExport& exporter) : m_exporter(exporter)
{
    CPictureFormat& format = m_pictureFormat;
    format.resolution = GetNumericOption(exporter, RVXEXPORT_OPTION_DEVICERESOLUTION, format.resolution);
    format.bitsPerPixel = GetNumericOption(exporter, RVXEXPORT_OPTION_DEVICEBITSPERPIXEL, format.bitsPerPixel);
    format.quality = GetNumericOption(exporter, RVXEXPORT_OPTION_QUALITY, format.quality, 0);
}

int CPageDelivery::Ask(int request, CStringView subtype)
{
    // The answer starts as None and stays so if the exporter writes nothing. Entries of a map do
    // not move, so the references into it hold.
    const auto [answer, isNew] = m_mapAnswers.try_emplace({request, CString(subtype)}, Delivery::None);
    if (isNew)
        m_exporter.GetVerbosity(request, answer->first.second.c_str(), &answer->second);
    return answer->second;
}

void CPageDelivery::Prepare(CPropertyTree& page, CPictureProvider& pictures)
{
    m_pPage = &page;
    m_pPictures = &pictures;
    CPropertyEntry& node = *page.GetRoot().firstChild;
    Announce(node, Ask(ObjectType::Page, {}));
    for (CPropertyEntry* child = node.firstChild; child; child = child->next)
    {
        if (child->isList && EqualsNoCase(child->name, u"Object"))
            PrepareObject(*child, false);
    }
}

void CPageDelivery::PrepareObject(CPropertyEntry& object, bool inCell)
{
    const int type = object.GetInt(u"Type", ObjectType::None);
    // A type outside this range is not put to the exporter at all; it counts as None and is
    // hidden.
    const bool isObjectType = type >= 0 && type < ObjectType::TableRequest;
    // The InCell bit makes this a separate question, so a kind may be wanted on the page but not
    // in a table, or the reverse.
    const int delivery =
        isObjectType ? Ask(type | (inCell ? Request::InCell : 0), object.GetText(u"Subtype")) : Delivery::None;
    Announce(object, delivery);
    // Hiding a whole cell would take it out of its row, so only its content goes. An object on the
    // page itself is hidden entirely.
    if (delivery == Delivery::None && inCell)
        HideContent(object);
    else if (delivery == Delivery::None)
        object.isHidden = true;
    else if (type == ObjectType::Table || type == ObjectType::Extension)
        PrepareCells(object);

    if (Delivery::ContentOf(delivery) == Delivery::AsText && (type == ObjectType::RTF || type == ObjectType::Extension))
        ReplaceByPlainText(object);
}

void CPageDelivery::PrepareCells(const CPropertyEntry& table)
{
    if (const CPropertyEntry* properties = table.Find(kTypeDependentProperties))
    {
        // Cells go through PrepareObject again, so a table within a cell is handled to any depth.
        properties->ForEachList(
            u"Line", [this](const CPropertyEntry& line)
            { line.ForEachList(u"Cell", [this](CPropertyEntry& cell) { PrepareObject(cell, true); }); });
    }
}

void CPageDelivery::Announce(CPropertyEntry& subject, int delivery)
{
    // Written for None too, so that each object carries its answer.
    m_pPage->SetValue(m_pPage->ProvideList(subject, kStandardProperties), u"Verbosity", Format(u"%d", delivery));
    if (Delivery::PictureOf(delivery) == Delivery::None)
        return;
    // Only this field changes from one subject to the next; the others keep the values set at
    // construction.
    m_pictureFormat.delivery = delivery;
    m_pPictures->Offer(*m_pPage, subject, m_pictureFormat);
}

/// As a text the object has its words both in place of its source and as one paragraph.
void CPageDelivery::ReplaceByPlainText(CPropertyEntry& object)
{
    const CStringView text = object.GetText(u"Engine/PlainText");
    CPropertyEntry& properties = m_pPage->ProvideList(object, kTypeDependentProperties);
    m_pPage->SetValue(properties, u"Text", text);
    // Existing paragraphs stay as they are, and only the source is replaced.
    if (properties.Find(u"Paragraph"))
        return;
    CPropertyEntry& paragraph = m_pPage->AddList(properties, u"Paragraph");
    m_pPage->SetValue(paragraph, u"Text", text);
    m_pPage->SetValue(paragraph, u"Font", kDefaultFontText);
    m_pPage->SetValue(paragraph, u"Rect.SCM", properties.GetText(u"PaintRect.SCM"));
}
