/*
 * Writes the toolbar resources whose names match a regular expression into a sandbox folder, then
 * checks the returned paths with their order and has Pillow decode the pictures.
 */
#include "engine/host/toolbar_resources.h"
#include "platform/encoding.h"
#include "tests/support/sandbox.h"

namespace
{
class ToolbarResources : public CSandboxTest
{
protected:
    // Cuts the folder and its slash off each path, so the tests compare names such as
    // "imgs/fp.png". An exception for a bad pattern passes through to the caller.
    Strings WriteMatching(std::string_view pattern)
    {
        Strings names;
        for (const CString& path : WriteNamedResources(FromUtf8(pattern), FromUtf8(Path("codebase"))))
            names.push_back(ToUtf8(path).substr(Path("codebase/").size()));
        return names;
    }
};

TEST_F(ToolbarResources, WritesTheFilesThatThePagesAskFor)
{
    EXPECT_THAT(WriteMatching(R"(^DHTMLXToolbar(?:\.Common)?\.\d+$)"),
                testing::ElementsAre("dhtmlxcommon.js", "dhtmlxtoolbar.js", "toolbar.js", "imgs/fp.png",
                                     "imgs/prev.png", "imgs/next.png", "imgs/lp.png", "imgs/p.png", "imgs/s.png"));
    // The middle part is optional in both patterns, yet none of the nine files above comes back
    // here, so each of those was matched through ".Common".
    EXPECT_THAT(WriteMatching(R"(^DHTMLXToolbar(?:\.Black)?\.\d+$)"),
                testing::ElementsAre("skins/dhtmlxtoolbar_dhx_black.css"));
    EXPECT_THAT(WriteMatching("^Nothing$"), testing::IsEmpty());

    // Another reader decodes every picture.
    EXPECT_EQ(Python(R"(
import sys
from PIL import Image
for name in ['fp', 'prev', 'next', 'lp', 'p', 's']:
    picture = Image.open(sys.argv[1] + '/imgs/' + name + '.png')
    picture.load()
    print(name, picture.size, picture.mode, picture.getpixel((7, 7))[3] + picture.getpixel((0, 0))[3])
)",
                     {Path("codebase")}),
              "fp (16, 16) RGBA 255\nprev (16, 16) RGBA 255\nnext (16, 16) RGBA 255\nlp (16, 16) RGBA 255\n"
              "p (16, 16) RGBA 0\ns (16, 16) RGBA 255\n");
}

TEST_F(ToolbarResources, RefusesAPatternThatIsNoRegularExpression)
{
    EXPECT_THROW(WriteMatching("(unclosed"), std::exception);
}
} // namespace
