/*
 * Turns a root name and a flat list of named texts into XML and back, and converts numbers and
 * bools to and from text. Writing is plain string building, with Escape applied to whatever goes
 * between tags or into attribute values; reading goes through pugixml. Failures come back as
 * values: Read fills the document's error, and the parsers return false and leave their output as
 * it was. No state is kept between calls.
 */
#include "platform/storage/XmlSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <pugixml.hpp>
#include <system_error>

namespace engine::xml {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kXmlSpace = " \t\r\n";

// Text of nothing but whitespace gives an empty view, which the parsers then refuse. The result
// points into the caller's characters and lives no longer than they do.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kXmlSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kXmlSpace);
    return text.substr(first, last - first + 1);
}

/// Drops the '+' a number may carry in XML Schema form; std::from_chars doesn't take it.
std::string_view SkipPlus(std::string_view text) {
    // A second sign blocks the skip: "+5" becomes "5", but "+-5" stays whole and fails to parse
    // instead of reading as -5. A lone "+" stays too.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

void AppendCharRef(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "&#x";
    // A code below 16 gets one digit: 13 ends in "D", 31 in "1F".
    if (c >= 16) out += kHex[c >> 4];
    out += kHex[c & 15];
    out += ';';
}

/// Escapes text for element content, or for a double-quoted attribute when `attribute`.
/// Carriage returns and other control characters become character references, so that
/// line-break normalisation on reading gives back exactly what was written.
std::string Escape(std::string_view text, bool attribute) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // In element text a tab or line feed stays raw; in an attribute it must be a reference,
        // since XML readers turn raw ones there into spaces.
        const bool rawInText = ch == '\n' || ch == '\t';
        if (ch == '&') {
            out += "&amp;";
        } else if (ch == '<') {
            out += "&lt;";
        } else if (ch == '>') {
            out += "&gt;";
        } else if (ch == '"' && attribute) {
            out += "&quot;";
        } else if (c < 0x20 && (attribute || !rawInText)) {
            AppendCharRef(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

template <class Float>
std::string FormatFloat(Float value) {
    // The library functions below have their own spellings for these values, so they are written
    // here in the form ParseFloat looks for.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buffer[64];
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest that reads back
    return std::string(buffer, result.ptr);
#else
    // Older standard libraries (the page's) have no floating-point to_chars: the fewest
    // significant digits that read back to the same value.
    for (int digits = 1; digits <= std::numeric_limits<Float>::max_digits10; ++digits) {
        // 0.5 stops at one digit. The loop's upper bound, 9 for float and 17 for double, is enough
        // for any finite value, so the buffer ends with text that reads back.
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<Float>(std::strtod(buffer, nullptr)) == value) break;
    }
    return buffer;
#endif
}

template <class Float>
bool ParseFloat(std::string_view text, Float& out) {
    text = SkipPlus(Trim(text));
    if (text == "INF") {
        out = std::numeric_limits<Float>::infinity();
        return true;
    }
    if (text == "-INF") {
        out = -std::numeric_limits<Float>::infinity();
        return true;
    }
    if (text == "NaN") {
        out = std::numeric_limits<Float>::quiet_NaN();
        return true;
    }
    if (text.empty()) return false;
    Float value{};
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A stop before the end means trailing characters, as in "1.5x", and the whole text is
    // refused.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
#else
    // strtod reads more than from_chars does: no space before, no hexadecimal.
    if (text.front() == ' ' || text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string copy(text);
    char* end = nullptr;
    const double read = std::strtod(copy.c_str(), &end);
    // 1e39 is finite as a double but infinite as a float; the two isinf results then differ and
    // the text is refused.
    if (end != copy.c_str() + copy.size() || std::isinf(read) != std::isinf(static_cast<Float>(read))) return false;
    value = static_cast<Float>(read);
#endif
    out = value;
    return true;
}

template <class Int>
bool ParseInt(std::string_view text, Int& out) {
    text = SkipPlus(Trim(text));
    if (text.empty()) return false;
    Int value{};
    // from_chars reports overflow as an error, and for an unsigned type it takes no minus, so "-1"
    // fails for uint64_t. Narrower fields get their range check in ParseField.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

pugi::xml_encoding EncodingOf(std::string_view text) {
    // A UTF-16 or UTF-32 byte-order mark means the bytes really are in that encoding; anything
    // else is our own UTF-8 string, whatever its declaration says.
    const auto starts = [&](std::string_view bom) { return text.substr(0, bom.size()) == bom; };
    using namespace std::string_view_literals;
    // The sv suffix keeps the null bytes of the last mark; as a plain C string it would end at
    // once and match every text. The little-endian UTF-32 mark starts with FF FE, so the first
    // test covers it.
    if (starts("\xFF\xFE"sv) || starts("\xFE\xFF"sv) || starts("\x00\x00\xFE\xFF"sv)) return pugi::encoding_auto;
    return pugi::encoding_utf8;
}

}  // namespace

// Only values are escaped: the declaration, names, indent and line breaks go in as given, so they
// must already be fit for XML.
std::string Write(const XmlFormat& format, std::string_view root, const std::vector<Element>& elements) {
    std::string out;
    if (!format.declaration.empty()) out.append(format.declaration).append(format.newline);

    out.append("<").append(root);
    for (const auto& [name, value] : format.rootAttributes)
        out.append(" ").append(name).append("=\"").append(Escape(value, true)).append("\"");
    out.append(">").append(format.newline);

    for (const Element& element : elements) {
        out.append(format.indent).append("<").append(element.name).append(">");
        out.append(Escape(element.text, false));
        out.append("</").append(element.name).append(">").append(format.newline);
    }

    out.append("</").append(root).append(">");
    if (format.finalNewline) out.append(format.newline);
    return out;
}

Document Read(std::string_view text, std::string_view root) {
    Document document;
    // Only the UTF-8 mark is cut off here; wider marks stay, because EncodingOf has to see them.
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

    pugi::xml_document xml;
    const pugi::xml_parse_result parsed =
        xml.load_buffer(text.data(), text.size(), pugi::parse_default, EncodingOf(text));
    if (!parsed) {
        document.error =
            std::string("not readable XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
        return document;
    }
    const pugi::xml_node top = xml.document_element();
    if (root != top.name()) {
        document.error = top ? "the root element is <" + std::string(top.name()) + ">, not <" + std::string(root) + ">"
                             : "there is no <" + std::string(root) + "> element";
        return document;
    }
    for (const pugi::xml_node child : top.children()) {
        // Comments and stray text between elements are passed over. Repeated names are all kept,
        // in order, so in XmlSerializer::Deserialize the last one wins.
        if (child.type() != pugi::node_element) continue;
        document.elements.push_back({child.name(), child.text().get()});
    }
    return document;
}

std::string Format(bool value) { return value ? "true" : "false"; }
std::string Format(int64_t value) { return std::to_string(value); }
std::string Format(uint64_t value) { return std::to_string(value); }
std::string Format(float value) { return FormatFloat(value); }
std::string Format(double value) { return FormatFloat(value); }

bool Parse(std::string_view text, bool& out) {
    text = Trim(text);
    // XML Schema booleans: "true", "false", "1", "0".
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

bool Parse(std::string_view text, int64_t& out) { return ParseInt(text, out); }
bool Parse(std::string_view text, uint64_t& out) { return ParseInt(text, out); }
bool Parse(std::string_view text, float& out) { return ParseFloat(text, out); }
bool Parse(std::string_view text, double& out) { return ParseFloat(text, out); }

std::string Excerpt(std::string_view text) {
    constexpr size_t kLongest = 40;
    // 40 characters pass unchanged; 41 come out as the first 40 and three dots.
    if (text.size() <= kLongest) return std::string(text);
    return std::string(text.substr(0, kLongest)) + "...";
}

}  // namespace engine::xml
