#include "frame/dialogs/picture_controls.h"

#include "api/controls_module.h"
#include "frame/server/module_state.h"
#include "platform/format.h"

namespace
{
constexpr int kFirstColorDepthText = 1000;
constexpr int kFirstResolutionText = 1020;
constexpr int kFullColor = 24;
constexpr int kAllDepths[] = {1, 4, 8, kFullColor, 32};
constexpr int kUsualDepths[] = {1, kFullColor};

int IndexOf(std::span<const int> depths, int depth)
{
    return static_cast<int>(std::ranges::find(depths, depth) - depths.begin());
}

CString FormatPercent(int percent)
{
    return Format(u"%d%%", percent);
}
} // namespace

void FillResolutionList(CControl& list, int highest)
{
    list.items = LoadResourceTextList(kFirstResolutionText);
    std::erase_if(list.items, [&](const CString& item) { return ToInt(item) > highest; });
}

void ExchangeResolution(const CDataExchange& exchange, int listId, int& resolution)
{
    CControl& list = exchange.Item(listId);
    if (exchange.IsSaving())
        resolution = ToInt(list.text);
    else
        list.Select(std::max(list.FindItem(Format(u"%d ", resolution)), 0));
}

void FillColorDepthList(CControl& list, std::span<const int> depths)
{
    for (const int depth : depths)
        list.items.push_back(LoadResourceText(kFirstColorDepthText + IndexOf(kAllDepths, depth)));
}

void ExchangeColorDepth(const CDataExchange& exchange, int listId, std::span<const int> depths, int& bitsPerPixel)
{
    CControl& list = exchange.Item(listId);
    if (exchange.IsSaving())
        bitsPerPixel = list.value >= 0 && list.value < std::ssize(depths) ? depths[list.value] : kFullColor;
    else
        list.Select(IndexOf(depths, std::ranges::count(depths, bitsPerPixel) > 0 ? bitsPerPixel : kFullColor));
}

void CQualitySlider::Init(CDialog& dialog) const
{
    dialog.Item(sliderId).maximum = 100 / percentPerStep;
}

void CQualitySlider::Exchange(const CDataExchange& exchange, int& percent) const
{
    // A slider that is not offered, as when no JPEG can be made, must not round the stored quality to its steps.
    if (exchange.IsSaving() && !exchange.Item(sliderId).IsOperable())
        return;
    int position = percent / percentPerStep;
    exchange.Slider(sliderId, position);
    if (exchange.IsSaving())
        percent = position * percentPerStep;
    else
        exchange.Item(labelId).text = FormatPercent(percent);
}

void CQualitySlider::ShowPosition(CDialog& dialog) const
{
    dialog.Item(labelId).text = FormatPercent(dialog.Item(sliderId).value * percentPerStep);
}

CPictureOptionsDialog::CPictureOptionsDialog(int templateId, LPCWSTR jpegGroup, HWND parent)
    : CBaseDialog(templateId, parent), m_pJPEGGroup(jpegGroup)
{
    Bind(Key::Resolution, m_nResolution);
    Bind(Key::BitsPerPixel, m_nBitsPerPixel);
    Bind(Key::JPEGQuality, m_nJPEGQuality);
}

void CPictureOptionsDialog::ReadOptions(const CRvExportOptions& options)
{
    CBaseDialog::ReadOptions(options);
    m_bJPEGAllowed = options.IsJPEGAllowed();
}

void CPictureOptionsDialog::OnInitDialog()
{
    FillColorDepthList(Item(PictureControl::ColorDepthList), kUsualDepths);
    FillResolutionList(Item(PictureControl::ResolutionList));
    m_qualitySlider.Init(*this);
    if (m_pJPEGGroup && !m_bJPEGAllowed)
        CtlSetGroupState(this, m_pJPEGGroup, GroupState::Off);
    CBaseDialog::OnInitDialog();
}

void CPictureOptionsDialog::DoDataExchange(CDataExchange& exchange)
{
    ExchangeColorDepth(exchange, PictureControl::ColorDepthList, kUsualDepths, m_nBitsPerPixel);
    ExchangeResolution(exchange, PictureControl::ResolutionList, m_nResolution);
    m_qualitySlider.Exchange(exchange, m_nJPEGQuality);
}

void CPictureOptionsDialog::OnHScroll(int)
{
    m_qualitySlider.ShowPosition(*this);
}
