#include "engine/output/text_device/text_device_dialog.h"

#include "platform/dialog.h"

namespace
{
const CDialogTemplate kTextDeviceDialog{0, u"Text Printer", {}};

enum ControlId
{
    kEmulationList = 100,
    kDestinationEdit = 101,
    kAdvanceList = 102
};

constexpr CStringView kEmulations[] = {u"ESC/P", u"PlainTextASCII", u"PlainTextUNICODE", u"PlainTextUTF8",
                                       u"PlainTextANSI"};
constexpr CStringView kAdvances[] = {u"FormFeed", u"None"};

class CTextDeviceDialog final : public CDialog
{
public:
    CTextDeviceDialog(CTextJob& job, HWND owner) : CDialog(&kTextDeviceDialog, owner), m_job(job)
    {
        AddControl({kEmulationList, ControlKind::DropDownList, u"Emulation"});
        AddControl({kDestinationEdit, ControlKind::Edit, u"Destination (FILE: and a file name, or a device)"});
        AddControl({kAdvanceList, ControlKind::DropDownList, u"After each page"});
        for (const CStringView name : kEmulations)
            Item(kEmulationList).items.emplace_back(name);
        for (const CStringView name : kAdvances)
            Item(kAdvanceList).items.emplace_back(name);
    }

private:
    void DoDataExchange(CDataExchange& exchange) override
    {
        ExchangeChoice(exchange, kEmulationList, TextDeviceKey::Emulation, kEmulations);
        CString destination = m_job.Get(TextDeviceKey::Destination);
        exchange.Text(kDestinationEdit, destination);
        m_job.options[CString(TextDeviceKey::Destination)] = destination;
        ExchangeChoice(exchange, kAdvanceList, TextDeviceKey::AdvanceAfterPrint, kAdvances);
    }

    void ExchangeChoice(CDataExchange& exchange, int id, CStringView key, std::span<const CStringView> names)
    {
        const auto found = std::ranges::find(names, m_job.Get(key));
        int index = found == names.end() ? 0 : int(found - names.begin());
        exchange.Index(id, index);
        if (exchange.IsSaving() && index >= 0 && index < int(names.size()))
            m_job.options[CString(key)] = CString(names[index]);
    }

    CTextJob& m_job;
};
} // namespace

int ShowTextDeviceDialog(CTextJob& job, HWND owner)
{
    CTextJob edited = job;
    const int answer = CTextDeviceDialog(edited, owner).DoModal();
    if (answer == IDOK)
        job.options = std::move(edited.options);
    return answer;
}
