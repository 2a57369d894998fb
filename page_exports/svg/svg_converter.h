// The EMF-to-SVG converter: the metafile player on the SVG back end, used as a converter is: open a metafile,
// set the record handler, convert into a file, and read the last error message when a step fails.
#pragma once

#include "components/metafile/metafile_player.h"
#include "platform/files.h"

class CSvgConverter
{
public:
    /// The metafile's bytes must outlive the converter. False for bytes that are no metafile.
    bool Open(CByteView emf);

    /// Sees every comment record and may answer the records that stand for it.
    void SetRecordHandler(CMetafilePlayer::CommentResolver handler) { m_handler = std::move(handler); }

    /// Writes the whole document into the file. False, with the last error message set, on any failure.
    bool Convert(CFile& output);

    const CString& GetLastErrorMessage() const { return m_sLastError; }

private:
    CByteView m_emf;
    CMetafilePlayer::CommentResolver m_handler;
    CString m_sLastError;
};
