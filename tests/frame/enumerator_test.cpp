/*
 * Checks the enumerator that a module hands out through CreateEnumerator(): which kinds it yields,
 * how Skip() moves through the positions, and that two enumerators share no position. The fixture
 * makes one enumerator per test, and NextName() turns a Next() call into a name or "(none)", so
 * the tests compare plain text. The last test leaves the enumerator aside and gets the main
 * wrapper from the module's class factory.
 */
#include "tests/frame/probe_test.h"

using testing::ElementsAre;

namespace
{
// The probe module has kinds at the positions 0, 2, 3, 7, 13 and 21; those at 2, 7 and 13 leave a last error.
class Enumerator : public ProbeTest
{
protected:
    Enumerator() : m_pEnumerator(m_module.CreateEnumerator()) {}

    CString NextName() { return NextName(*m_pEnumerator); }

    static CString NextName(IRvXEnumExports& enumerator)
    {
        CComPtr<IRvXExport> exporter;
        // Starts at a value that Next() must not report, so a count left unwritten fails the check
        // below.
        ULONG fetched = 7;
        EXPECT_EQ(enumerator.Next(5, exporter.Receive(), &fetched), S_OK);
        EXPECT_EQ(fetched, exporter ? 1U : 0U);
        return exporter ? GetExporterText(*exporter, &IRvXExport::GetName) : u"(none)";
    }

    CComPtr<IRvXEnumExports> m_pEnumerator;
};

TEST_F(Enumerator, HandsOutTheKindsThatCanRunInTableOrder)
{
    CStringList names;
    for (int step = 0; step < 6; ++step)
        names.push_back(NextName());
    EXPECT_THAT(names, ElementsAre(u"PROBE0", u"PROBE3", u"PROBE7", u"PROBE21", u"(none)", u"(none)"))
        << "only a kind that the table says may lack what it needs is passed over for a last error";
}

TEST_F(Enumerator, SkipsByPositionAndStaysInsideTheTable)
{
    struct CCase
    {
        std::int32_t first, second;
        HRESULT answer;
        const char16_t* next;
    };
    // Skip() counts table positions, not kinds that can run: 4 lands on an empty position and the
    // next kind is PROBE7, while 2 lands on a kind that is passed over, giving PROBE3. Past either
    // end it answers E_FAIL and stops at the edge: 20 and then -30 gives PROBE0, 22 gives PROBE21.
    const CCase cases[] = {
        {21, 0, S_OK, u"PROBE21"},    {22, 0, E_FAIL, u"PROBE21"}, {-1, 0, E_FAIL, u"PROBE0"},
        {2, 0, S_OK, u"PROBE3"},      {4, 0, S_OK, u"PROBE7"},     {1, 0, S_OK, u"PROBE3"},
        {20, -30, E_FAIL, u"PROBE0"}, {8, 0, S_OK, u"PROBE21"},    {0x7FFFFFFF, 0, E_FAIL, u"PROBE21"},
    };
    for (const CCase& test : cases)
    {
        ASSERT_EQ(m_pEnumerator->Reset(), S_OK);
        // In a row with two skips the answer belongs to the second, so the first must succeed.
        ASSERT_EQ(m_pEnumerator->Skip(test.first), test.second == 0 ? test.answer : S_OK);
        if (test.second != 0)
        {
            EXPECT_EQ(m_pEnumerator->Skip(test.second), test.answer);
        }
        EXPECT_EQ(NextName(), test.next) << test.first << ", " << test.second;
    }
}

TEST_F(Enumerator, IsNewForEachRequestAndCannotBeCloned)
{
    EXPECT_EQ(NextName(), u"PROBE0");
    const CComPtr<IRvXEnumExports> other = m_module.CreateEnumerator();
    EXPECT_EQ(NextName(*other), u"PROBE0");
    EXPECT_EQ(NextName(), u"PROBE3");

    CComPtr<IRvXEnumExports> clone;
    EXPECT_EQ(m_pEnumerator->Clone(clone.Receive()), E_NOTIMPL);
    EXPECT_FALSE(clone);
}

TEST_F(Enumerator, MainWrapperAnswersOnlyItsOwnAndTheEnumeratorInterface)
{
    const auto getClassObject = GetFunction<decltype(DllGetClassObject)>(m_module.GetHandle(), "DllGetClassObject");
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(getClassObject(CLSID_MainWrapper, IClassFactory::IID, factory.ReceiveUntyped()), S_OK);
    CComPtr<IRvXInterface> wrapper;
    ASSERT_EQ(factory->CreateInstance(nullptr, IRvXInterface::IID, wrapper.ReceiveUntyped()), S_OK);

    // Points at itself, so the check after the refused query can tell whether the output pointer
    // was written.
    void* untouched = &untouched;
    EXPECT_EQ(wrapper->QueryInterface(IUnknown::IID, &untouched), E_NOINTERFACE);
    EXPECT_EQ(untouched, &untouched);
    CComPtr<IRvXInterface> same;
    EXPECT_EQ(wrapper->QueryInterface(IRvXInterface::IID, same.ReceiveUntyped()), S_OK);
    CComPtr<IUnknown> factoryAsUnknown;
    EXPECT_EQ(getClassObject(IRvXInterface::IID, IClassFactory::IID, factoryAsUnknown.ReceiveUntyped()),
              CLASS_E_CLASSNOTAVAILABLE);
}
} // namespace
