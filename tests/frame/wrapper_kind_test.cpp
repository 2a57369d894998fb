/*
 * Runs ClassifyObject over a table of objects and compares the wrapper kind it picks. The answer
 * depends on the object's type, its delivery code and subtype, its place in a cell or in a
 * continued table, and the rules of an exporter family. Three rule sets stand for three families,
 * so one type can be expected to give different kinds.
 */
#include "frame/objects/wrapper_kind.h"

#include <gtest/gtest.h>

namespace
{
// Members that are not named keep their default values, so the three sets differ in just what is
// written here.
constexpr CWrapperRules kSheet{.pictureCode = Delivery::JPEG, .tableAlways = true};
constexpr CWrapperRules kDocument{.pictureCode = Delivery::JPEG, .keepsRTF = true};
constexpr CWrapperRules kSlides{.pictureCode = Delivery::Bitmap, .textElsePicture = true};

struct CCase
{
    // Printed when a row fails, to tell which one it was.
    const char* what;
    CWrapperRules rules;
    int type;
    int delivery;
    const char16_t* subtype = u"";
    bool inCell = false, continuesTable = false;
    RvWrapperKind kind;
};

TEST(WrapperKinds, FollowTheDeliveryCodeAndTheFamilysRules)
{
    using enum RvWrapperKind;
    // A table in a cell with the code JPEG is a Table for kSheet, whose tableAlways is set, while
    // with Bitmap it is a Picture for kSlides, whose picture code that is. A gauge goes by its own
    // code instead: Transparent with PNG gives PictureByRect, and JPEG gives None although JPEG is
    // kSheet's picture code.
    const CCase cases[] = {
        {"text as text", kSheet, ObjectType::Text, Delivery::AsText, u"", false, false, Text},
        {"text as a picture", kDocument, ObjectType::Text, Delivery::JPEG, u"", false, false, Picture},
        {"text in a foreign picture code", kDocument, ObjectType::Text, Delivery::PNG, u"", false, false, Unknown},
        {"slides try any text as a picture", kSlides, ObjectType::Text, Delivery::AsObject, u"", false, false, Picture},
        {"RTF as an object keeps its markup", kDocument, ObjectType::RTF, Delivery::AsObject, u"", false, false, RTF},
        {"RTF as an object where markup is not kept", kSheet, ObjectType::RTF, Delivery::AsObject, u"", false, false,
         Unknown},
        {"RTF as text", kSlides, ObjectType::RTF, Delivery::AsText, u"", false, false, Text},
        {"ellipse as an object", kDocument, ObjectType::Ellipse, Delivery::AsObject, u"", false, false, Ellipse},
        {"rectangle not as an object", kDocument, ObjectType::Rectangle, Delivery::None, u"", false, false, Picture},
        {"barcode", kSheet, ObjectType::Barcode, Delivery::None, u"", false, false, Picture},
        {"nested table as a picture", kSlides, ObjectType::Table, Delivery::Bitmap, u"", true, false, Picture},
        {"sheets take every table", kSheet, ObjectType::Table, Delivery::JPEG, u"", true, false, Table},
        {"table that goes on from a page before", kDocument, ObjectType::Table, Delivery::None, u"", false, true,
         Table},
        {"table without a code", kDocument, ObjectType::Table, Delivery::None, u"", false, false, Unknown},
        {"crosstab", kDocument, ObjectType::Extension, Delivery::None, u"RVCrosstab", false, false, Table},
        {"gauge as PNG", kSheet, ObjectType::Extension, Delivery::Transparent | Delivery::PNG, u"RVGauge", false, false,
         PictureByRect},
        {"gauge in another code", kSheet, ObjectType::Extension, Delivery::JPEG, u"RVGauge", false, false, None},
        {"chart as a picture", kSlides, ObjectType::Extension, Delivery::Bitmap, u"RVChart", false, false, Picture},
        {"chart as an object", kSlides, ObjectType::Extension, Delivery::AsObject, u"RVChart", false, false, Unknown},
        {"page", kDocument, ObjectType::Page, Delivery::JPEG, u"", false, false, None},
    };
    for (const CCase& one : cases)
        EXPECT_EQ(ClassifyObject({one.type, one.delivery, one.subtype}, one.inCell, one.continuesTable, one.rules),
                  one.kind)
            << one.what;
}
} // namespace
