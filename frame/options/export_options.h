#pragma once

#include "frame/options/option_keys.h"

#include <map>

class CRvxExporter;
class CStringArchive;

using CKeyList = std::vector<CStringView>;

/// One version of an exporter's saved options: its header, then the values of these keys in this order.
struct CStreamVersion
{
    CStringView header;
    CKeyList keys;
    CKeyList tracedOnLoad = {};
};

struct CStreamLayout
{
    /// Newest first; that one is written. With none, the options are neither saved nor loaded.
    std::vector<CStreamVersion> versions;

    /// Traced in this order, after the header, before anything is written. With none, the header is not traced either.
    CKeyList tracedOnStore = {};

    bool tracesHeaderOnLoad = true;

    /// A failure to store shows no warning and leaves the options as they are.
    bool storeFailsSilently = false;

    /// What the trace lines of loading and storing, and of setting the defaults, begin with.
    CStringView serializeTraceName = u"Options";
    CStringView defaultsTraceName = u"Options";
};

/// The value, or stars for a key that holds a password.
CStringView MaskSecret(CStringView key, CStringView value);

/// An exporter's options: texts by key. A derived store states its stream layout and its defaults.
class CRvExportOptions
{
public:
    using CValues = std::map<CString, CString, std::less<>>;

    /// The layout outlives the store. The owner calls SetDefaultValues once it is constructed.
    CRvExportOptions(CRvxExporter& owner, const CStreamLayout& layout) : m_owner(owner), m_layout(layout) {}
    CRvExportOptions(const CRvExportOptions&) = delete;
    CRvExportOptions& operator=(const CRvExportOptions&) = delete;
    virtual ~CRvExportOptions() = default;

    CStringView GetHeader() const
    {
        return m_layout.versions.empty() ? CStringView() : m_layout.versions.front().header;
    }

    /// Loads or stores, as the archive says. After a failure the defaults are back.
    int Serialize(CStringArchive& archive);

    /// Forgets everything, then sets the defaults of all exporters and this exporter's own.
    void SetDefaultValues();

    bool HasOption(CStringView key) const { return m_mapValues.contains(key); }

    /// Empty when the key is absent.
    CString GetOption(CStringView key) const;

    /// The number at the start of the value, or 0.
    int GetInt(CStringView key) const;

    /// The value reads as the number 1.
    bool IsOn(CStringView key) const { return GetInt(key) == 1; }
    bool IsExactly(CStringView key, CStringView text) const;

    /// Whether the engine can deliver JPEG pictures.
    bool IsJPEGAllowed() const { return !IsExactly(Key::FeatureJPEGEncode, u"False"); }

    virtual void SetOption(CStringView key, CStringView value);
    virtual void SetOption(CStringView key, int value);

    const CValues& GetValues() const { return m_mapValues; }

    /// Traces every entry.
    void Dump() const;

protected:
    using CDefault = std::pair<CStringView, CStringView>;

    virtual void SetOwnDefaults() = 0;

    void SetOptions(std::initializer_list<CDefault> defaults);
    void SetOptions(const CKeyList& keys, CStringView value);

    /// The defaults that nearly every exporter has: no folder, not quiet, nothing opened, no mail.
    void SetDestinationDefaults(CStringView fileName);
    void SetPictureDefaults(int resolution);

    /// "1" for each kind of object, table cells and table frames included.
    void SetVerbosityDefaults();

    /// Signing is on whenever a product is installed.
    void SetSignatureDefaults(CStringView format);

    /// The hooks of a store whose stream does not hold its values as they stand.
    virtual const CStreamVersion* FindVersion(CStringView header) const;
    virtual CString GetValueToStore(CStringView key) const { return GetOption(key); }
    virtual void SetLoadedValue(CStringView key, CStringView value) { SetOption(key, value); }

    CRvxExporter& m_owner;

private:
    void Load(CStringArchive& archive);
    void Store(CStringArchive& archive) const;

    const CStreamLayout& m_layout;
    CValues m_mapValues;
};
