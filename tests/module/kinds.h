// Every kind of the module, with what sets one apart from the others in the tests that run over them all.
#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct CKind
{
    std::string format;
    std::string extension;

    enum class Repeat
    {
        Same,    ///< a second export writes the same bytes
        Stamped, ///< the document carries the moment of its writing, so two exports differ in a few bytes
        Counted, ///< numbers of element stacking and page files go on counting from one export to the next
    };
    Repeat repeat = Repeat::Same;

    enum class WithoutPages
    {
        Nothing,       ///< no file is made
        EmptyDocument, ///< a document without pages
        Fails,         ///< a document cannot be without pages
    };
    WithoutPages withoutPages = WithoutPages::Nothing;

    /// An option that the kind saves, and a value of it other than the default; none for a kind that saves nothing.
    std::string savedKey = "Resolution", savedValue = "150";

    /// The result can be packed into a ZIP archive.
    bool packs = true;

    /// The destination dialog comes before anything is written.
    bool asksForTheDestination = true;

    /// Bytes that a file may grow to on a full disk: less than the kind's output, more than the engine needs. 0 when
    /// the engine's own files are as large as the output, so that a size limit stops the engine first.
    std::size_t fullDisk = 300;

    /// What the error of an export says before the name of a file that it cannot write; empty where it names none.
    std::string cannotWrite = "Is a directory: ";

    /// A failed export leaves a file of an earlier one under the same name as it was. False where the kind's writer
    /// still empties the earlier file before it knows that the new one will be whole.
    bool keepsAnEarlierFile = true;

    /// The kind can write into a folder in which no new file can be made, over its earlier files there. False where
    /// the writer needs a new file beside its result; it then fails and leaves the earlier files as they were.
    bool writesInAClosedFolder = true;

    /// For a kind that writes a file per page: the options that ask for it and the second page's file, which a test
    /// puts a folder in place of. Empty for a kind with one file.
    std::vector<std::pair<std::string, std::string>> pageFileOptions = {};
    std::string secondPageFile = {};
};

const std::vector<CKind>& AllKinds();

/// The kinds that a test applies to.
std::vector<CKind> KindsWhere(bool (*test)(const CKind&));

inline void PrintTo(const CKind& kind, std::ostream* out)
{
    *out << kind.format;
}

/// A test's name for the kind.
std::string KindName(const testing::TestParamInfo<CKind>& info);
