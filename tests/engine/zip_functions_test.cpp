/*
 * Packs sandbox files through the UtilZIP functions and reads the archives back with unzip and
 * zipinfo. Pack opens, appends and closes in that order and folds the answers into one; Entries
 * lists what arrived.
 */
#include "api/utility_module.h"
#include "platform/encoding.h"
#include "tests/support/sandbox.h"

using testing::ElementsAre;

namespace
{
class ZipFunctions : public CSandboxTest
{
protected:
    /// Packs the files, named as they are, and answers whether every step succeeded.
    bool Pack(const Strings& files, const std::string& archive = "packed.zip")
    {
        HZIPARCHIVE zip = UtilZIPOpen(FromUtf8(Path(archive)).c_str(), 0);
        if (!zip)
            return false;
        bool succeeded = true;
        for (const std::string& file : files)
        {
            // Only the last part of the path names the entry: "a/ä.jpg" is stored as "ä.jpg".
            const CString name = FromUtf8(std::filesystem::path(file).filename().string());
            // A failed append does not end the loop, so the tests also see what closing does after
            // a failure.
            succeeded &= UtilZIPAppend(zip, FromUtf8(Path(file)).c_str(), 0, name.c_str()) >= 0;
        }
        // The close stands first because && would skip it after a failed append and leave the
        // archive open.
        return UtilZIPClose(zip) >= 0 && succeeded;
    }

    Strings Entries(const std::string& archive = "packed.zip") const
    {
        std::istringstream lines(OutputOf({"unzip", "-Z1", archive}));
        Strings names;
        for (std::string line; std::getline(lines, line);)
            names.push_back(line);
        return names;
    }
};

TEST_F(ZipFunctions, PackEveryFileOnceInTheOrderGiven)
{
    Write("b.xml", "<b/>");
    Write("a/ä.jpg", std::string(10'000, 'x'));
    // The same file given twice is no error: the second append succeeds without adding an entry.
    ASSERT_TRUE(Pack({"b.xml", "a/ä.jpg", "b.xml"}));
    EXPECT_THAT(Entries(), ElementsAre("b.xml", "ä.jpg"));
    EXPECT_EQ(OutputOf({"unzip", "-p", "packed.zip", "ä.jpg"}), std::string(10'000, 'x'));
}

TEST_F(ZipFunctions, LeaveNoArchiveWhenAFileCannotBePacked)
{
    Write("a/x.xml", "1");
    Write("b/x.xml", "2");
    Write("packed.zip", "an older archive");
    EXPECT_FALSE(Pack({"a/x.xml", "missing.xml"}));
    // Here two different files share the entry name "x.xml", unlike the repeated file above, and
    // that is a failure.
    EXPECT_FALSE(Pack({"a/x.xml", "b/x.xml"})) << "the second file would hide the first";
    EXPECT_EQ(Read("packed.zip"), "an older archive");
    EXPECT_FALSE(Pack({"a/x.xml"}, "no/such/folder/packed.zip"));
}

TEST_F(ZipFunctions, WriteAnEmptyArchiveForNoFiles)
{
    // With no files the loop leaves the success flag true, so the answer rests on opening and
    // closing alone.
    ASSERT_TRUE(Pack({}));
    EXPECT_THAT(RunCommand({"zipinfo", "packed.zip"}).out, testing::HasSubstr("Empty zipfile"));
}
} // namespace
