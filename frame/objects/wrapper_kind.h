// Which wrapper an engine object asks for: its type, its subtype and the delivery code that came with it decide, by
// rules that every exporter with a family of wrappers shares. Each exporter then builds its own wrapper of that kind.
#pragma once

#include "api/report_objects.h"
#include "frame/property_list.h"

class CRvxExporter;

/// How the engine delivered an object.
struct CObjectRequest
{
    int type = ObjectType::None;
    int delivery = Delivery::None; ///< "Standard Properties/Verbosity"
    CString subtype;
};

/// Reads the request from the object's description and traces it.
CObjectRequest ReadObjectRequest(const CRvxExporter& exporter, const CPropertyNode& object);

enum class RvWrapperKind
{
    None,    ///< nothing is built
    Unknown, ///< nothing is built: the delivery code fits no wrapper
    Text,
    RTF, ///< an RTF text that keeps its own markup
    Rectangle,
    Line,
    Ellipse,
    Picture,
    PictureByRect, ///< a picture placed by its picture rectangle, as gauges come
    Table,
};

/// Where the families of wrappers differ.
struct CWrapperRules
{
    int pictureCode = Delivery::JPEG; ///< the code that the exporter asks pictures in
    bool keepsRTF = false;            ///< an RTF text asked for as an object keeps its markup
    bool textElsePicture = false;     ///< a text that is not delivered as text may still be a picture
    bool tableAlways = false;         ///< a table is a table, however it was delivered
};

/// `continuesTable` tells that the table goes on from an earlier part, whatever its delivery code says.
RvWrapperKind ClassifyObject(const CObjectRequest& request, bool inCell, bool continuesTable,
                             const CWrapperRules& rules);
