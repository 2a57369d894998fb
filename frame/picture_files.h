// The pictures of report objects as files: their names, and their bytes.
#pragma once

#include "frame/property_list.h"
#include "platform/files.h"
#include "platform/stream.h"

#include <unordered_map>

class CRvxExporter;

/// Writes the stream into a new file, a packed bitmap behind a bitmap file header, and answers the stream's size.
/// Throws CException; a file that could not be completed is removed.
std::uint64_t WritePictureFile(IStream& picture, CStringView path);

struct CPictureName
{
    CString name; ///< without a folder; empty when the object has no picture
    bool mustWrite = false;
};

/// Names the picture files of one export. Shapes that share an "ID" and are not linked share one file.
class CPictureNames
{
public:
    using NameMaker = std::function<CString()>;

    /// Starts afresh and deletes the temporary files.
    void Reset();

    /// The name that an earlier object of the same ID got, else a new one from the maker.
    CPictureName GetName(const CRvxExporter& exporter, int type, const CPropertyNode& object, const NameMaker& makeName,
                         bool mayShare = true);

    /// Forgets that the ID's objects share the named file, which was never written: the next one writes its own.
    void ForgetUnwritten(const CString& id, CStringView name);

    /// The next running number as "%08lx", with the extension.
    CString NextNumberedName(CStringView extension);

    /// Creates an empty file in the folder, which lasts until Reset or the end of this object. Throws CFileException.
    CString NextTemporaryName(CStringView folder);

private:
    std::uint32_t m_nCounter = 0;
    std::unordered_map<CString, CString> m_mapNamesById;
    std::vector<CTemporaryFile> m_temporaryFiles;
};

/// ".bmp", ".png" or ".jpg" for a picture code.
CStringView GetPictureExtension(int pictureCode);
