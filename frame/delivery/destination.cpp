// Where an export goes.
#include "frame/dialogs/destination_dialog.h"
#include "frame/standard_exporter.h"
#include "platform/paths.h"

bool CDestination::IsZIP() const
{
    // The extension alone decides, in any letter case: "Report.ZIP" is an archive, whatever
    // SaveAsZIP holds.
    return EqualsNoCase(GetFileExtension(file), u".zip");
}

bool CStandardExporter::ChooseDestination(const CDestinationRules& rules)
{
    // Skips the dialog only when quiet mode comes with a path; a quiet export without one still
    // asks.
    if (!ReadQuietMode())
    {
        const std::optional<CDestination> choice = AskDestination(rules, ProposeDestination());
        if (!choice)
            return false;
        StoreDestination(rules, *choice);
    }
    // Needed on both routes, and after StoreDestination, which may have pointed Path at the
    // staging folder.
    SettleExportPath();
    return true;
}

bool CStandardExporter::ReadQuietMode()
{
    // The member records what was requested, while the return value also demands a path, so the
    // two can differ.
    m_bQuiet = Options().IsOn(Key::Quiet);
    const bool hasPath = !Options().GetOption(Key::Path).empty();
    if (m_bQuiet && !hasPath)
        DebugLog(Trace::Plain, u"ERROR! Quiet mode requested, but no path information passed");
    return m_bQuiet && hasPath;
}

CDestination CStandardExporter::ProposeDestination() const
{
    // Archives and plain files keep separate path and name options, so proposing one never shows
    // the other's last place.
    const bool asZIP = Options().IsExactly(Key::SaveAsZIP, u"1");
    CDestination proposal{Options().GetOption(asZIP ? Key::ZIPPath : Key::Path),
                          Options().GetOption(asZIP ? Key::ZIPFile : Key::File)};
    proposal.defaultExtension = GetFileExtension(proposal.file);
    if (proposal.IsZIP())
        proposal.filterIndex = CExpDlgDestSelect::kZIPFilterIndex;
    return proposal;
}

std::optional<CDestination> CStandardExporter::AskDestination(const CDestinationRules& rules,
                                                              const CDestination& proposal)
{
    CRvExportOptions& options = Options();
    CExpDlgDestSelect dialog(
        LoadResourceText(rules.firstNoteText), LoadResourceText(rules.secondNoteText), *this, options,
        {proposal.folder, proposal.file, proposal.defaultExtension, OnGetFileFilter(), proposal.filterIndex},
        GetOwnerWindow());
    dialog.m_bShowResult = options.GetInt(Key::ShowResult);
    dialog.m_bSendAsMail = options.GetInt(Key::SendAsMail);
    if (rules.offersSigning)
        dialog.m_bSign = options.GetInt(Key::SignResult);
    if (dialog.DoModal() != IDOK)
    {
        // Leaves before this function writes an option; ChooseDestination then returns false with
        // Cancelled as the last error.
        DoSetLastError(ExportError::Cancelled);
        return std::nullopt;
    }

    options.SetOption(Key::ShowResult, dialog.m_bShowResult);
    options.SetOption(Key::SendAsMail, dialog.m_bSendAsMail);
    // Where signing is not offered, SignResult keeps its value instead of taking the dialog's.
    if (rules.offersSigning)
        options.SetOption(Key::SignResult, dialog.m_bSign);
    return CDestination{dialog.GetFolder(), dialog.GetFileName(), proposal.defaultExtension,
                        dialog.GetOFN().filterIndex};
}

void CStandardExporter::StoreDestination(const CDestinationRules& rules, const CDestination& choice)
{
    CRvExportOptions& options = Options();
    const bool asZIP = choice.IsZIP();
    // Rewritten for either outcome, so a "1" from an earlier archive does not outlast the choice
    // of a plain file.
    options.SetOption(Key::SaveAsZIP, asZIP ? u"1" : u"0");
    options.SetOption(asZIP ? Key::ZIPPath : Key::Path, choice.folder);
    options.SetOption(asZIP ? Key::ZIPFile : Key::File, asZIP || rules.fileExtension.empty()
                                                            ? choice.file
                                                            : ChangeFileExtension(choice.file, rules.fileExtension));
    if (!asZIP)
        return;
    // Still the earlier export path, as an archive's folder went to ZIPPath above. It must be read
    // before Path is overwritten below.
    const CString kept = options.GetOption(Key::Path);
    const CString afterwards =
        !rules.keepsPathAfterZIP ? GetTempDirectory() : WithTrailingSeparator(kept.empty() ? choice.folder : kept);
    // The files are made in the staging folder and the archive goes to the chosen one. EndStaging
    // later sets Path to `afterwards`.
    options.SetOption(Key::Path, CreateStagingFolder(choice.folder, afterwards));
    // A name already set stays. Otherwise the archive lends its own: "report.zip" with the
    // extension ".html" gives "report.html".
    if (options.GetOption(Key::File).empty())
        options.SetOption(Key::File, ChangeFileExtension(choice.file, rules.extension));
}

void CStandardExporter::SettleExportPath()
{
    // The member and the option must agree and end in a separator, because GetTargetPath joins
    // folder and name without adding one.
    m_sExportPath = WithTrailingSeparator(Options().GetOption(Key::Path));
    Options().SetOption(Key::Path, m_sExportPath);
}

CString CStandardExporter::GetTargetPath() const
{
    return Options().GetOption(Key::Path) + Options().GetOption(Key::File);
}
