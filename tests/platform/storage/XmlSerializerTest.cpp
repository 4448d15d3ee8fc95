/*
 * Checks the text form of records that list their own fields. Sample and Stored each give an
 * element name and, in XmlFields, a tuple of field names and member pointers, which serves both
 * directions: Serialize writes from it and Deserialize matches elements against it. The tests
 * compare written text byte for byte, send values out and back, and feed in text that is
 * reordered, damaged or laid out differently. Deserialize returns a result that tests as true and
 * holds the record, or tests as false and holds an error text.
 */
#include "platform/storage/XmlSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

/// Every kind of field the serializer knows, with defaults that are not zero so that a field
/// left at its default can be told from one read as zero.
struct Sample {
    int32_t count = 7;
    int64_t big = -1;
    uint8_t small = 3;
    bool flag = true;
    float ratio = 0.5f;
    double precise = 2.0;
    std::string label = "none";

    // Compares field by field, which lets a round trip be checked in one go. A NaN is unequal to
    // itself, so a record holding one needs a check of its own.
    bool operator==(const Sample&) const = default;

    static constexpr std::string_view xmlName = "Sample";
    static auto XmlFields() {
        // The order here is the order of the elements in the written text; reading goes by name.
        return std::make_tuple(Field("count", &Sample::count), Field("big", &Sample::big),
                               Field("small", &Sample::small), Field("flag", &Sample::flag),
                               Field("ratio", &Sample::ratio), Field("precise", &Sample::precise),
                               Field("label", &Sample::label));
    }
};

/// Shaped like the game's save record, with its stored form's exact layout.
struct Stored {
    int32_t score = 0;
    bool muted = false;

    static constexpr std::string_view xmlName = "Stored";
    static auto XmlFields() { return std::make_tuple(Field("score", &Stored::score), Field("muted", &Stored::muted)); }
};

XmlFormat StoredFormat() {
    XmlFormat format;
    // The declared encoding is just text to the serializer: the strings here stay one byte per
    // character although it names utf-16, so reading must not decode by it.
    format.declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";
    format.rootAttributes = {{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                             {"xmlns:xsd", "http://www.w3.org/2001/XMLSchema"}};
    format.finalNewline = false;
    return format;
}

TEST(XmlSerializer, WritesDeclarationRootAndOneIndentedElementPerFieldInOrder) {
    Sample sample;
    sample.count = -42;
    // Above the 32-bit limit of 2147483647, so a narrowing on the way would show.
    sample.big = 9000000000;
    sample.flag = false;
    // Must come out as 0.1, the shortest text that reads back to the same float, and not with the
    // digits it has as a double, 0.10000000149011612.
    sample.ratio = 0.1f;
    sample.label = "a<b & \"c\"";
    EXPECT_EQ(XmlSerializer<Sample>().Serialize(sample),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Sample>\n"
              "  <count>-42</count>\n"
              "  <big>9000000000</big>\n"
              "  <small>3</small>\n"
              "  <flag>false</flag>\n"
              "  <ratio>0.1</ratio>\n"
              "  <precise>2</precise>\n"
              "  <label>a&lt;b &amp; \"c\"</label>\n"
              "</Sample>\n");
}

TEST(XmlSerializer, FormatGivesTheExactStoredText) {
    Stored record;
    record.score = 1250;
    record.muted = true;
    EXPECT_EQ(XmlSerializer<Stored>(StoredFormat()).Serialize(record),
              "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
              "<Stored xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
              "  <score>1250</score>\n"
              "  <muted>true</muted>\n"
              "</Stored>");
}

TEST(XmlSerializer, RoundTripsEdgeValues) {
    const XmlSerializer<Sample> serializer;
    Sample extremes;
    extremes.count = std::numeric_limits<int32_t>::min();
    extremes.big = std::numeric_limits<int64_t>::max();
    // On common platforms uint8_t is a character type, so it has to be written as the number 255
    // and not as one raw byte.
    extremes.small = 255;
    extremes.flag = false;
    extremes.ratio = std::numeric_limits<float>::denorm_min();
    extremes.precise = 0.1 + 0.2;  // needs all 17 digits
    // Several pieces are hard for XML: a raw carriage return would be read back as a line feed,
    // control character 1 is not allowed in XML 1.0, and ]]> may not stand unescaped in text.
    extremes.label = "tags <a>&amp; quotes \"' tab\t cr\r lf\n ctl\x01 caf\xC3\xA9 ]]>";

    Sample specials;
    specials.count = std::numeric_limits<int32_t>::max();
    specials.ratio = -std::numeric_limits<float>::infinity();
    specials.precise = std::numeric_limits<double>::infinity();
    // An empty element has to give an empty string; treating it as missing would bring back the
    // default "none".
    specials.label = "";

    for (const Sample& sample : {extremes, specials, Sample{}}) {
        const std::string text = serializer.Serialize(sample);
        const XmlReadResult<Sample> back = serializer.Deserialize(text);
        ASSERT_TRUE(back) << back.error << "\n" << text;
        EXPECT_EQ(*back.record, sample) << text;
    }

    Sample notANumber;
    notANumber.precise = std::numeric_limits<double>::quiet_NaN();
    const XmlReadResult<Sample> back = serializer.Deserialize(serializer.Serialize(notANumber));
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(std::isnan(back.record->precise));
}

TEST(XmlSerializer, MissingElementsKeepDefaultsAndUnknownOnesAreSkipped) {
    const XmlReadResult<Sample> back = XmlSerializer<Sample>().Deserialize(
        "<Sample>"
        "  <label>read</label>"
        "  <retired>5</retired>"
        "  <nested><count>99</count><deeper a='1'/></nested>"
        "  <!-- a comment -->"
        "  <count>12</count>"
        "</Sample>");
    ASSERT_TRUE(back) << back.error;
    // Starts from the defaults, so the five fields absent from the text are compared too.
    Sample expected;
    expected.label = "read";
    expected.count = 12;  // from the element by name, wherever it stands; not from inside <nested>
    EXPECT_EQ(*back.record, expected);
}

TEST(XmlSerializer, ReportsTextThatIsNotARecord) {
    // Some numbers sit right at the edge: 2147483648 is one above the largest int32_t and 256 one
    // above the largest uint8_t. The NUL case gives its length, 8 + 1 + 9 = 18 bytes, because the
    // string would otherwise end at the NUL.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"plain words", "not a record at all"},
        {"cut off", "<?xml version=\"1.0\"?>\n<Sample>\n  <count>1</count>\n  <fla"},
        {"mismatched tags", "<Sample><count>1</flag></Sample>"},
        {"another root", "<Other><count>1</count></Other>"},
        {"a word for an int", "<Sample><count>twelve</count></Sample>"},
        {"an int with junk", "<Sample><count>12abc</count></Sample>"},
        {"an int too big for 32 bits", "<Sample><count>2147483648</count></Sample>"},
        {"a negative unsigned", "<Sample><small>-1</small></Sample>"},
        {"an unsigned too big", "<Sample><small>256</small></Sample>"},
        {"an empty int", "<Sample><count></count></Sample>"},
        {"a bool that is neither", "<Sample><flag>yes</flag></Sample>"},
        {"a float that is not one", "<Sample><ratio>1.5.2</ratio></Sample>"},
        {"a NUL byte", std::string("<Sample>\0</Sample>", 18)},
    };
    const XmlSerializer<Sample> serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlReadResult<Sample> back = serializer.Deserialize(c.text);
        EXPECT_FALSE(back);
        EXPECT_FALSE(back.error.empty());
    }
    // Any error text passes the loop above; this asks that it also name the field that could not
    // be read.
    const XmlReadResult<Sample> named = serializer.Deserialize("<Sample><count>twelve</count></Sample>");
    EXPECT_NE(named.error.find("count"), std::string::npos) << named.error;
}

TEST(XmlSerializer, ReadsTheStoredFormInEveryShapeItMayArriveIn) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"as written",
         "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
         "<Stored xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n  <score>-5</score>\n  <muted>true</muted>\n</Stored>"},
        {"CRLF line breaks, namespaces swapped, a byte-order mark",
         bom + "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
               "<Stored xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n  <score>-5</score>\r\n"
               "  <muted>true</muted>\r\n</Stored>\r\n"},
        {"whitespace around values", "<Stored>\n  <score>\n    -5\n  </score>\n</Stored>"},
        {"no declaration, one line, xsd's 1 for true",
         "<Stored a='b'><x/><score> -5 </score><muted>1</muted></Stored>"},
    };
    // Built with the stored format, yet the last two texts lack the declaration and namespaces it
    // would write: the format shapes the output and is no condition on the input.
    const XmlSerializer<Stored> serializer(StoredFormat());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlReadResult<Stored> back = serializer.Deserialize(c.text);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(back.record->score, -5);
    }
    // Checked outside the loop because the third text has no muted element and keeps the default,
    // false.
    EXPECT_TRUE(serializer.Deserialize(cases[1].text).record->muted);
    EXPECT_TRUE(serializer.Deserialize(cases[3].text).record->muted);
}

}  // namespace
}  // namespace engine
