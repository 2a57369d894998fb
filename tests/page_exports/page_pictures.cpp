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
    font.lfWeight = FW_BOLD;
    const std::uint32_t bold = recorder.CreateFont(font);
    recorder.SetBkMode(1);
    for (std::int32_t line = 0; line < static_cast<std::int32_t>(picture.texts.size()); ++line)
    {
        recorder.SelectObject(line == 0 && picture.boldFirstLine ? bold : normal);
        const RECT box{2000, 2000 + line * 1000, 18000, 2800 + line * 1000};
        recorder.ExtTextOut({2000, 2000 + line * 1000}, 0, box, FromUtf8(picture.texts[line]), {});
    }
    if (!picture.overlay.empty())
        recorder.ExtTextOut({2000, 2000}, 0, {2000, 2000, 18000, 2800}, FromUtf8(picture.overlay), {});
    const CByteArray bytes = recorder.Finish();
    return std::string(AsChars(bytes));
}

std::string MetafilePageJson(const std::string& metafile, bool landscape)
{
    std::string page = PageJson({}, landscape);
    const std::string start = R"({"Page": {)";
    page.insert(start.size(), R"("Engine": {"Metafile": )" + Quoted(metafile) + "}, ");
    return page;
}
