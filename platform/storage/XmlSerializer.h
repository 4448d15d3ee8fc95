#pragma once
/// XML text of plain records, read with pugixml. A record lists its fields once, by element
/// name and member, and the serializer works for any record that does:
///
///     struct Score {
///         int32_t best = 0;
///         bool muted = false;
///         std::string player;
///
///         static constexpr std::string_view xmlName = "Score";  // the root element
///         static auto XmlFields() {                             // in stored order
///             return std::make_tuple(engine::Field("best", &Score::best),
///                                    engine::Field("muted", &Score::muted),
///                                    engine::Field("player", &Score::player));
///         }
///     };
///
///     engine::XmlSerializer<Score> serializer;            // or with an XmlFormat
///     std::string text = serializer.Serialize(score);
///     engine::XmlReadResult<Score> back = serializer.Deserialize(text);
///     if (!back) engine::Log::Error(back.error);          // else use *back.record
///
/// With the default format `text` reads:
///
///     <?xml version="1.0" encoding="utf-8"?>
///     <Score>
///       <best>0</best>
///       <muted>false</muted>
///       <player></player>
///     </Score>
///
/// (a newline after each line). The declaration, the root attributes (namespace declarations,
/// say), the line break and the final line break come from `XmlFormat`, so a caller can match
/// an exact stored form.
///
/// Values: integers in decimal; bools "true" / "false"; floats and doubles in the shortest form
/// that reads back to the same value ("INF", "-INF", "NaN" for the specials); strings escaped.
/// Reading matches elements to fields by name, leaves fields whose element is missing at the
/// record's defaults, skips unknown elements, and takes "\r\n" line breaks, a byte-order mark,
/// any declaration (its encoding name is not trusted: the text is already a string) and
/// whitespace around numbers and bools. Text that is not a readable record (not XML, another
/// root, a value that doesn't fit its field) gives no record and a message; nothing throws.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// One field of a record: the name of its element and the member it lives in.
template <class Record, class T>
struct XmlField {
    const char* name;
    T Record::*member;
};

template <class Record, class T>
constexpr XmlField<Record, T> Field(const char* name, T Record::*member) {
    return {name, member};
}

/// How the text is laid out. The defaults give an ordinary UTF-8 document.
struct XmlFormat {
    /// The first line; empty for none.
    std::string declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
    /// Attributes of the root element, in order, as name and value.
    std::vector<std::pair<std::string, std::string>> rootAttributes;
    std::string newline = "\n";
    std::string indent = "  ";
    /// Whether the last line ends with `newline` too.
    bool finalNewline = true;
};

/// A record read from text, or why there is none.
template <class Record>
struct XmlReadResult {
    std::optional<Record> record;
    std::string error;  // set when `record` is empty

    explicit operator bool() const { return record.has_value(); }
};

/// The untyped layer under the serializer: a document is a root name and a flat list of
/// elements with text.
namespace xml {

struct Element {
    std::string name;
    std::string text;
};

struct Document {
    std::vector<Element> elements;  // in document order
    std::string error;              // set when the text could not be read
};

std::string Write(const XmlFormat& format, std::string_view root, const std::vector<Element>& elements);
/// Reads the child elements of `root`, each with its text; an error when the text is not XML
/// or its root is not `root`.
Document Read(std::string_view text, std::string_view root);

std::string Format(bool value);
std::string Format(int64_t value);
std::string Format(uint64_t value);
std::string Format(float value);
std::string Format(double value);

/// Each parses the whole of `text` (surrounding whitespace allowed) or returns false.
bool Parse(std::string_view text, bool& out);
bool Parse(std::string_view text, int64_t& out);
bool Parse(std::string_view text, uint64_t& out);
bool Parse(std::string_view text, float& out);
bool Parse(std::string_view text, double& out);

/// At most a few dozen characters of `text`, for messages.
std::string Excerpt(std::string_view text);

template <class T>
std::string FormatField(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
        return Format(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return Format(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Format(static_cast<uint64_t>(value));
    } else {
        static_assert(std::is_same_v<T, std::string>, "record fields are integers, bools, floats or strings");
        return value;
    }
}

template <class T>
bool ParseField(std::string_view text, T& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_floating_point_v<T>) {
        return Parse(text, out);
    } else if constexpr (std::is_integral_v<T>) {
        using Wide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
        Wide wide{};
        if (!Parse(text, wide)) return false;
        if (!std::in_range<T>(wide)) return false;  // e.g. 2147483648 for a 32-bit field
        out = static_cast<T>(wide);
        return true;
    } else {
        static_assert(std::is_same_v<T, std::string>, "record fields are integers, bools, floats or strings");
        out = std::string(text);
        return true;
    }
}

}  // namespace xml

template <class Record>
class XmlSerializer {
public:
    explicit XmlSerializer(XmlFormat format = {}) : format_(std::move(format)) {}

    const XmlFormat& format() const { return format_; }

    std::string Serialize(const Record& record) const {
        std::vector<xml::Element> elements;
        const auto add = [&](const auto& field) {
            elements.push_back({field.name, xml::FormatField(record.*field.member)});
        };
        std::apply([&](const auto&... field) { (add(field), ...); }, Record::XmlFields());
        return xml::Write(format_, Record::xmlName, elements);
    }

    XmlReadResult<Record> Deserialize(std::string_view text) const {
        XmlReadResult<Record> result;
        try {
            xml::Document document = xml::Read(text, Record::xmlName);
            if (!document.error.empty()) {
                result.error = std::move(document.error);
                return result;
            }
            Record record{};
            for (const xml::Element& element : document.elements) {
                if (!ReadElement(element, record, result.error)) return result;
            }
            result.record = std::move(record);
        } catch (const std::exception& e) {
            result.error = std::string("cannot read the record: ") + e.what();
        }
        return result;
    }

private:
    /// Puts the text of `element` into the field of that name; unknown names are skipped.
    static bool ReadElement(const xml::Element& element, Record& record, std::string& error) {
        bool ok = true;
        const auto readIfNamed = [&](const auto& field) {
            if (ok && element.name == field.name) ok = ReadField(element, record.*field.member, error);
        };
        std::apply([&](const auto&... field) { (readIfNamed(field), ...); }, Record::XmlFields());
        return ok;
    }

    template <class T>
    static bool ReadField(const xml::Element& element, T& member, std::string& error) {
        if (xml::ParseField(element.text, member)) return true;
        error = "the element <" + element.name + "> of <" + std::string(Record::xmlName) + "> holds \"" +
                xml::Excerpt(element.text) + "\", which is not a valid value for it";
        return false;
    }

    XmlFormat format_;
};

}  // namespace engine
