/*
 * Reads a file of JSON documents that follow one another and turns each into a property tree.
 * CInput feeds the parser from a buffer and keeps its place between calls, so each ReadNext goes
 * on where the last one stopped. The parser sends its events to CTreeBuilder, which keeps a stack
 * of open objects and adds lists and values to the tree. A handler that returns false stops the
 * parse, and ReadNext turns that into an exception.
 */
#include "engine/host/json_documents.h"

#include "platform/encoding.h"
#include "platform/format.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

/// The file as a RapidJSON stream, which reads NUL at the end.
class CJsonDocuments::CInput
{
public:
    using Ch = char;

    explicit CInput(CStringView path) : m_file(path, CFile::Mode::Read)
    {
        Fill();
        // The byte order mark is skipped but still counted, so Tell gives 3 for the first
        // character after it.
        if (std::string_view(m_pNext, m_pEnd).starts_with("\xEF\xBB\xBF"))
            m_pNext += 3;
    }

    char Peek() const { return *m_pNext; }
    char Take()
    {
        const char taken = *m_pNext;
        // Refills as soon as the last byte is taken, not when the next is wanted. Peek can thus
        // always read a byte, and the two pointers meet only at the end of the file.
        if (++m_pNext >= m_pEnd) [[unlikely]]
            Fill();
        return taken;
    }
    std::size_t Tell() const { return m_nOffset + static_cast<std::size_t>(m_pNext - m_buffer.data()); }
    bool IsAtEnd() const { return m_pNext == m_pEnd; }

    // RapidJSON names these also for a stream that it only reads.
    char* PutBegin() { return nullptr; }
    void Put(char) {}
    std::size_t PutEnd(char*) { return 0; }

private:
    [[gnu::noinline]] void Fill()
    {
        // Must precede the read, while m_pEnd still marks the end of the previous block. The first
        // call adds 0.
        m_nOffset += static_cast<std::size_t>(m_pEnd - m_buffer.data());
        // One byte is kept free for the closing NUL, so a block holds at most 65535 bytes.
        const std::size_t count = m_file.Read(m_buffer.data(), m_buffer.size() - 1);
        m_buffer[count] = 0;
        m_pNext = m_buffer.data();
        m_pEnd = m_pNext + count;
    }

    CFile m_file;
    std::array<char, std::size_t{64} * 1024> m_buffer;
    const char* m_pNext = m_buffer.data();
    const char* m_pEnd = m_buffer.data();
    std::size_t m_nOffset = 0;
};

namespace
{
// RapidJSON's default parser recurses for each level, so this bounds the stack. Arrays cannot get
// round it, as an array directly inside another is refused.
constexpr std::size_t kDeepestNesting = 200;

/// Builds a property list from the parser's events.
class CTreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CTreeBuilder>
{
public:
    explicit CTreeBuilder(CPropertyTree& tree) : m_tree(tree) {}

    CStringView GetComplaint() const { return m_sComplaint; }

    bool StartObject()
    {
        if (m_levels.size() == kDeepestNesting)
            return Refuse(u"The nesting is deeper than 200 levels.");
        // The outermost object fills the root itself and adds no list.
        if (m_levels.empty())
        {
            m_levels.push_back({&m_tree.GetRoot()});
            return true;
        }
        CLevel& level = m_levels.back();
        level.hasObjects = true;
        // Objects in an array all take the array's name: "Cell": [{}, {}] gives two lists called
        // Cell. The reference to the level is not valid after the push_back below.
        CPropertyEntry& list = m_tree.AddList(*level.list, level.name);
        list.isHidden = level.name == u"Engine";
        m_levels.push_back({&list});
        // Numbers collected so far mean a mixed array such as [1, {}].
        return m_numbers.empty() || Refuse(kBadArray);
    }

    bool EndObject(rapidjson::SizeType)
    {
        m_levels.pop_back();
        return true;
    }

    bool Key(const char* text, rapidjson::SizeType length, bool)
    {
        const std::string_view name(text, length);
        // The parser's text need not outlast this event, so the tree keeps a copy and the level a
        // view of it.
        m_levels.back().name = m_tree.Store(name);
        // The slash separates the levels of a path, as in "Engine/CodePage".
        return name.find('/') == std::string_view::npos || Refuse(u"A name holds a \"/\".");
    }

    bool StartArray()
    {
        if (m_levels.empty() || m_levels.back().inArray)
            return Refuse(m_levels.empty() ? kNotAnObject : kBadArray);
        m_levels.back().inArray = true;
        m_levels.back().hasObjects = false;
        return true;
    }

    bool EndArray(rapidjson::SizeType count)
    {
        // Cleared first, because AddValue refuses a value while an array is open.
        m_levels.back().inArray = false;
        // An array of objects has already added its lists; an empty array adds nothing.
        if (m_numbers.empty())
            return true;
        // [10, 20] becomes the single value "10,20". With three numbers the value is added too,
        // but the refusal below discards the whole tree.
        AddValue(m_tree.Store(m_numbers));
        m_numbers.clear();
        return count == 2 || count == 4 || Refuse(kBadArray);
    }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const std::string_view number(text, length);
        if (m_levels.empty() || !m_levels.back().inArray)
            return AddValue(m_tree.Store(number));
        if (!m_numbers.empty())
            m_numbers += ',';
        m_numbers += number;
        // Within an array 1.5 and 1e3 are refused; outside one they are kept as they are spelt.
        const bool isInteger = std::ranges::all_of(number, [](char c) { return c == '-' || IsDigit(c); });
        return (isInteger && !m_levels.back().hasObjects) || Refuse(kBadArray);
    }

    bool String(const char* text, rapidjson::SizeType length, bool)
    {
        return AddValue(m_tree.Store(std::string_view(text, length)));
    }
    bool Bool(bool value) { return AddValue(value ? u"1" : u"0"); }
    // Reached for null, the one event of this parse without a handler of its own.
    bool Default() { return Refuse(u"A property cannot be null."); }

private:
    static constexpr CStringView kBadArray = u"An array must hold objects, or two or four integers.";
    static constexpr CStringView kNotAnObject = u"A document must be an object.";

    struct CLevel
    {
        CPropertyEntry* list;
        CStringView name = {}; ///< of the entry being read
        bool inArray = false, hasObjects = false;
    };

    bool AddValue(CStringView text)
    {
        if (m_levels.empty() || m_levels.back().inArray)
            return Refuse(m_levels.empty() ? kNotAnObject : kBadArray);
        m_tree.AddValue(*m_levels.back().list, m_levels.back().name, text);
        return true;
    }

    bool Refuse(CStringView complaint)
    {
        m_sComplaint = complaint;
        return false;
    }

    CPropertyTree& m_tree;
    std::vector<CLevel> m_levels;
    std::string m_numbers; ///< of the array being read
    CStringView m_sComplaint;
};
} // namespace

CJsonDocuments::CJsonDocuments(CStringView path) : m_pInput(std::make_unique<CInput>(path)) {}

// Defined here because unique_ptr needs the complete CInput to delete it.
CJsonDocuments::~CJsonDocuments() = default;

CComPtr<CPropertyTree> CJsonDocuments::ReadNext()
{
    using namespace rapidjson;
    SkipWhitespace(*m_pInput);
    if (m_pInput->IsAtEnd())
        return {};

    CComPtr<CPropertyTree> tree = MakeCom<CPropertyTree>();
    CTreeBuilder builder(*tree);
    // Stopping when done leaves the next document unread. Numbers arrive as text in RawNumber, so
    // no digits are lost.
    constexpr unsigned kFlags = kParseStopWhenDoneFlag | kParseValidateEncodingFlag | kParseNumbersAsStringsFlag;
    const ParseResult result = Reader().Parse<kFlags>(*m_pInput, builder);
    if (!result.IsError())
        return tree;
    // For a refusal RapidJSON knows only that the parse was terminated, so the builder's text goes
    // first. The offset counts from the start of the file, not of the document.
    const CStringView complaint = builder.GetComplaint();
    throw CException(Format(u"byte %d: %s", result.Offset(),
                            complaint.empty() ? FromUtf8(GetParseError_En(result.Code())) : CString(complaint)));
}
