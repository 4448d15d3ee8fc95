#pragma once
/// Turns a record into the XML text it is stored as, and back, through the engine's XML
/// record serializer. Generic over any record that lists its fields for that serializer.

#include <optional>
#include <string>

#include "platform/storage/XmlSerializer.h"

namespace game {

class Helper {
public:
    Helper() = delete;

    /// The stored form of `record`: a declaration naming "utf-16" (the name a string writer
    /// gives), the root named after the record type with the two schema namespace prefixes,
    /// one element per field in declared order, two spaces in, "\n" between lines and none
    /// after the last.
    template <class T>
    static std::string Serialize(const T& record) {
        return engine::XmlSerializer<T>(StoredFormat()).Serialize(record);
    }

    /// The record read back from `text`, or nothing when the text yields none (then `why`, if
    /// given, says what was wrong). Elements match fields by name; missing ones keep the
    /// new-record value; unknown ones are skipped.
    template <class T>
    static std::optional<T> Deserialize(const std::string& text, std::string* why = nullptr) {
        engine::XmlReadResult<T> result = engine::XmlSerializer<T>(StoredFormat()).Deserialize(text);
        if (!result && why) *why = result.error;
        return std::move(result.record);
    }

private:
    static engine::XmlFormat StoredFormat() {
        engine::XmlFormat format;
        format.declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";
        format.rootAttributes = {{"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
                                 {"xmlns:xsd", "http://www.w3.org/2001/XMLSchema"}};
        format.newline = "\n";
        format.indent = "  ";
        format.finalNewline = false;
        return format;
    }
};

}  // namespace game
