/*
 * Writes Open XML packages with CPackageWriter and reads them back with Python's zip and XML
 * modules. Two parts stay open side by side and are written in turns before Close finishes the
 * package. The second test lets writing fail at two stages and checks that an earlier file at the
 * target keeps its content.
 */
#include "components/open_xml/package_writer.h"
#include "platform/encoding.h"
#include "tests/support/sandbox.h"

#include <random>

using testing::ElementsAre;

namespace
{
class Package : public CSandboxTest
{
protected:
    Package() { Write("out/p.zip", "an earlier result"); }

    static CByteArray Noise(std::size_t size)
    {
        CByteArray bytes(size);
        // The generator starts from its fixed default seed, so the bytes are the same on each run;
        // being random, they hardly shrink when packed, and the size limits below are met.
        std::ranges::generate(bytes, std::mt19937());
        return bytes;
    }

    const CString m_sTarget = FromUtf8(Path("out/p.zip"));
};

TEST_F(Package, KeepsPartsApartThatAreWrittenAtTheSameTime)
{
    CPackageWriter package(m_sTarget);
    CXmlPart first(package, "a/first.xml", "text/first"), second(package, "second.xml", "text/second");
    first.Start("list");
    second.Start("list");
    // Odd numbers go to the first part and even ones to the second, 50,000 each; the extra element
    // t makes it 50,001 in the first.
    for (int number = 0; number < 100'000; ++number)
        (number % 2 ? first : second).Element("n").Attribute("v", number * 7919 % 100'003);
    package.AddPart("a/noise.png", "image/png", Noise(200'000));
    // The control character, the lone surrogate and U+FFFF are dropped, as XML cannot hold them,
    // and -0.0001 rounds to 0 without a sign.
    first.Element("t").Attribute("a", u"\"<\n\x01").Attribute("d", -0.0001, 2).Text(u"]]>&\r\xD800😀\xFFFF");
    for (CXmlPart* part : {&first, &second})
    {
        part->End();
        part->Close();
    }
    EXPECT_EQ(
        package.AddRelationship("a/first.xml", "link", "https://example.org/?a&b", CPackageWriter::Target::External),
        "rId1");
    package.Close();

    EXPECT_EQ(Python(R"(
import zipfile, xml.etree.ElementTree as xml
z = zipfile.ZipFile('out/p.zip')
read = lambda name: xml.fromstring(z.read(name))
first = read('a/first.xml')
print(z.testzip(), z.namelist()[0], len(read('[Content_Types].xml')), len(z.read('a/noise.png')))
print([int(n.get('v')) for n in read('second.xml')] == [n * 7919 % 100003 for n in range(0, 100000, 2)], len(first))
print(ascii(first[-1].attrib), ascii(first[-1].text), read('a/_rels/first.xml.rels')[0].get('Target'))
)"),
              "None [Content_Types].xml 5 200000\nTrue 50001\n"
              R"({'a': '"<\n', 'd': '0'} ']]>&\r\U0001f600' https://example.org/?a&b)"
              "\n");
    EXPECT_THAT(List("out"), ElementsAre("p.zip"));
}

TEST_F(Package, LeavesTheTargetAloneWhenTheDiskIsFull)
{
    // The first limit strikes while a part is written, the second while the archive is put together.
    for (const std::size_t limit : {50'000, 100'400})
    {
        const CFileSizeLimit fullDisk(limit);
        CPackageWriter package(m_sTarget);
        const auto addPart = [&] { package.AddPart("noise.png", "image/png", Noise(100'000)); };
        if (limit < 100'000)
            EXPECT_THROW(addPart(), CException);
        else
            addPart();
        // Close has to throw as well when the part itself already failed, so that a package with a
        // lost part does not replace the target.
        EXPECT_THROW(package.Close(), CException);
        EXPECT_THAT(List("out"), ElementsAre("p.zip"));
        EXPECT_EQ(Read("out/p.zip"), "an earlier result");
    }
}
} // namespace
