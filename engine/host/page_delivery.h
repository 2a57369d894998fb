#pragma once

#include "engine/host/picture_provider.h"

#include <map>

/// Shapes each page's description into what the exporter has asked for. Made after the export has started, since an
/// exporter settles its answers then; each question is asked once.
class CPageDelivery
{
public:
    explicit CPageDelivery(IRvXExport& exporter);

    void Prepare(CPropertyTree& page, CPictureProvider& pictures);

private:
    int Ask(int request, CStringView subtype);
    void PrepareObject(CPropertyEntry& object, bool inCell);
    void PrepareCells(const CPropertyEntry& table);
    void Announce(CPropertyEntry& subject, int delivery);
    void ReplaceByPlainText(CPropertyEntry& object);

    IRvXExport& m_exporter;
    CPictureFormat m_pictureFormat;
    std::map<std::pair<int, CString>, int> m_mapAnswers;

    // The page in hand.
    CPropertyTree* m_pPage = nullptr;
    CPictureProvider* m_pPictures = nullptr;
};
