/*
 * Makes metafile pages for the page export tests and measures the pictures rendered from them. A
 * picture is recorded in hundredths of a millimetre and returned as bytes, which the test writes
 * to a file. The name of that file then goes into the page's JSON, and the script finds the ink in
 * bands of the rendered export.
 */
#include "tests/page_exports/page_pictures.h"

#include "components/metafile/emf_recorder.h"
#include "platform/encoding.h"
#include "tests/support/reports.h"

std::string RecordPagePicture(const CPagePicture& picture)
{
    CEmfRecorder recorder(static_cast<std::int32_t>(picture.width * 100),
                          static_cast<std::int32_t>(picture.height * 100));
    recorder.SelectObject(recorder.CreatePen(0, 30, RGB(0, 0, 128)));
    recorder.Rectangle({1000, 1000, 19000, 5000});
    LOGFONT font;
    font.lfHeight = -420;
    font.lfWeight = FW_NORMAL;
    font.lfFaceName = u"Liberation Sans";
    const std::uint32_t normal = recorder.CreateFont(font);
    // One LOGFONT serves both fonts, so the normal one has to be created before the weight
    // changes.
    font.lfWeight = FW_BOLD;
    const std::uint32_t bold = recorder.CreateFont(font);
    recorder.SetBkMode(1);
    for (std::int32_t line = 0; line < static_cast<std::int32_t>(picture.texts.size()); ++line)
    {
        recorder.SelectObject(line == 0 && picture.boldFirstLine ? bold : normal);
        const RECT box{2000, 2000 + line * 1000, 18000, 2800 + line * 1000};
        recorder.ExtTextOut({2000, 2000 + line * 1000}, 0, box, FromUtf8(picture.texts[line]), {});
    }
    // The overlay uses the font selected last, which is bold when a bold first line is the only
    // text.
    if (!picture.overlay.empty())
        recorder.ExtTextOut({2000, 2000}, 0, {2000, 2000, 18000, 2800}, FromUtf8(picture.overlay), {});
    const CByteArray bytes = recorder.Finish();
    return std::string(AsChars(bytes));
}

std::string MetafilePageJson(const std::string& metafile, bool landscape)
{
    std::string page = PageJson({}, landscape);
    const std::string start = R"({"Page": {)";
    // PageJson's text must begin exactly with `start`, and a member must follow there, because the
    // inserted text ends in a comma.
    page.insert(start.size(), R"("Engine": {"Metafile": )" + Quoted(metafile) + "}, ");
    return page;
}

const char* const kInkColumns = R"(
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("L")
scale = 96 / 25.4
for band in sys.argv[2:]:
    top, bottom = (float(value) * scale for value in band.split())
    box = picture.crop((0, int(top), picture.width, int(bottom))).point(lambda grey: 255 if grey < 160 else 0).getbbox()
    print("%.1f %.1f" % (box[0] / scale, box[2] / scale) if box else "none")
)";
