// What an exporter saves it loads back, and a damaged stream leaves it in a state that it can export from.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "platform/stream.h"

namespace
{
class OptionsStream : public CExportTest, public testing::WithParamInterface<CKind>
{
protected:
    OptionsStream() : CExportTest(GetParam().format) {}

    CByteArray Saved()
    {
        const auto stream = MakeCom<CMemoryStream>();
        EXPECT_EQ(m_pExporter->SaveParameters(stream.Get()), S_OK);
        return stream->GetBytes();
    }

    // The temporary that holds the stream lives until the end of the full expression, so the
    // stream is there for the whole call.
    HRESULT Load(const CByteArray& bytes) { return m_pExporter->LoadParameters(MakeCom<CMemoryStream>(bytes).Get()); }
};

TEST_P(OptionsStream, LoadsBackWhatItSaved)
{
    const CKind& kind = GetParam();
    if (kind.savedKey.empty())
    {
        EXPECT_TRUE(Saved().empty());
        EXPECT_EQ(LoadOptions({"anything"}), S_OK);
        return;
    }
    // The value to save must differ from the one already set, or the check after loading would
    // pass even if the load did nothing.
    const std::string before = Get(kind.savedKey);
    ASSERT_NE(before, kind.savedValue);
    Set({{kind.savedKey, kind.savedValue}});
    const CByteArray saved = Saved();

    UseFormat(kind.format);
    ASSERT_EQ(Load(saved), S_OK);
    EXPECT_EQ(Get(kind.savedKey), kind.savedValue);
    EXPECT_TRUE(Saved() == saved) << "a second round changes nothing";
}

// Loads each proper prefix of a good stream into the same exporter. An accepted or refused prefix
// must leave the saved options equal to the defaults, never a part of the changed ones.
TEST_P(OptionsStream, CutAnywhereRestoresTheDefaultsOrChangesNothing)
{
    const CKind& kind = GetParam();
    const CByteArray defaults = Saved();
    Set({{"", ""}});
    const std::string defaultFile = Get("Export.File"); // as restoring the defaults leaves it
    const std::string defaultValue = kind.savedKey.empty() ? "" : Get(kind.savedKey);
    Set({{kind.savedKey, kind.savedValue}});
    const CByteArray whole = Saved();
    // The file name is the marker that tells the two permitted results apart: it stays "kept."
    // when the load changed nothing and becomes defaultFile when it restored the defaults. The
    // saved bytes must equal the defaults in both cases.
    Set({{kind.savedKey, defaultValue}, {"Export.File", "kept." + kind.extension}});
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
    {
        const HRESULT answer = Load(CByteArray(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        EXPECT_TRUE(answer == S_OK || answer == E_FAIL) << cut;
        // Stops at the first bad cut, since later cuts would start from a state that is already
        // mixed.
        ASSERT_TRUE(Saved() == defaults) << "a stream cut after " << cut << " bytes leaves a mixture";
        const std::string file = Get("Export.File");
        ASSERT_TRUE(file == "kept." + kind.extension || file == defaultFile) << file << " after a cut at " << cut;
        // A load that restored the defaults has replaced the marker, so it is set again for the
        // next cut.
        Set({{"Export.File", "kept." + kind.extension}});
    }
    if (!kind.savedKey.empty())
    {
        // The loop stops one byte short of the whole stream, which must still load after all the
        // damaged ones.
        ASSERT_EQ(Load(whole), S_OK);
        EXPECT_EQ(Get(kind.savedKey), kind.savedValue);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, OptionsStream, testing::ValuesIn(AllKinds()), KindName);
} // namespace
