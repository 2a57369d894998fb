#include "frame/objects/wrapper_kind.h"

#include "frame/exporter.h"

CObjectRequest ReadObjectRequest(const CRvxExporter& exporter, const CPropertyNode& object)
{
    CObjectRequest request{object.GetInt(u"Type", ObjectType::None), object.GetInt(u"Standard Properties/Verbosity"),
                           object.GetString(u"Subtype")};
    exporter.DebugLog(Trace::Plain, u"Identifier='%s', Type=%d, Verbosity=0x%08lx", object.GetString(u"Identifier"),
                      request.type, request.delivery);
    return request;
}

RvWrapperKind ClassifyObject(const CObjectRequest& request, bool inCell, bool continuesTable,
                             const CWrapperRules& rules)
{
    const int content = Delivery::ContentOf(request.delivery);
    const bool isPicture = Delivery::PictureOf(request.delivery) == rules.pictureCode;
    const auto shape = [&](RvWrapperKind kind)
    { return content == Delivery::AsObject ? kind : RvWrapperKind::Picture; };
    switch (request.type)
    {
    case ObjectType::RTF:
        if (content == Delivery::AsObject && rules.keepsRTF)
            return RvWrapperKind::RTF;
        [[fallthrough]];
    case ObjectType::Text:
        if (content == Delivery::AsText)
            return RvWrapperKind::Text;
        return isPicture || rules.textElsePicture ? RvWrapperKind::Picture : RvWrapperKind::Unknown;
    case ObjectType::Rectangle:
        return shape(RvWrapperKind::Rectangle);
    case ObjectType::Line:
        return shape(RvWrapperKind::Line);
    case ObjectType::Ellipse:
        return shape(RvWrapperKind::Ellipse);
    case ObjectType::Barcode:
    case ObjectType::Drawing:
        return RvWrapperKind::Picture;
    case ObjectType::Table:
        if (rules.tableAlways)
            return RvWrapperKind::Table;
        // A table inside a cell may come as its picture.
        if (inCell && isPicture)
            return RvWrapperKind::Picture;
        if (content == Delivery::AsObject || content == Delivery::AsText || continuesTable)
            return RvWrapperKind::Table;
        return RvWrapperKind::Unknown;
    case ObjectType::Extension:
        if (request.subtype == Subtype::Crosstab)
            return RvWrapperKind::Table;
        if (request.subtype == Subtype::Gauge)
            return Delivery::PictureOf(request.delivery) == Delivery::PNG ? RvWrapperKind::PictureByRect
                                                                          : RvWrapperKind::None;
        return isPicture ? RvWrapperKind::Picture : RvWrapperKind::Unknown;
    default:
        return RvWrapperKind::None;
    }
}
