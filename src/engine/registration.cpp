/*
 * Converts registered fields from and to JSON. The Read functions take a FieldReader, check the
 * JSON type, then the range, and only then convert, reporting a misfit through the reader. The
 * Json functions go the other way and build compact text directly, without a JSON document in
 * between. On that side an empty string means the value has no written form: JsonArray passes it
 * upwards and JsonRecord leaves the field out.
 */
#include "engine/registration.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

bool FieldReader::IsNull() const {
    return value_.is_null();
}

size_t FieldReader::ArraySize() const {
    ExpectType(*this, value_.is_array(), "an array");
    return value_.size();
}

// The element shares its parent's context. `i` must be below ArraySize(), as nothing here checks
// it.
FieldReader FieldReader::Element(size_t i) const {
    return FieldReader(value_[i], context_);
}

namespace {

// Reals refuse what their type cannot hold: a double beyond a float's range converts with undefined
// behaviour, not to infinity.
double FittingReal(const FieldReader& r, const Json& value, bool single) {
    const double number = value.get<double>();
    // lowest() is the most negative value, where min() would be the smallest positive one. 1e39
    // fits a double but not a float, whose limit is about 3.4e38; NaN fails both comparisons.
    const bool fits =
        single
            ? number >= std::numeric_limits<float>::lowest() && number <= std::numeric_limits<float>::max()
            : number >= std::numeric_limits<double>::lowest() && number <= std::numeric_limits<double>::max();
    if (!fits) {
        r.Fail(value.dump() + " is outside the range of a " + (single ? "float" : "double"));
    }
    return number;
}

// The limits come as text so that signed and unsigned callers can share it. It does not return, so
// the readers convert only values that passed.
[[noreturn]] void OutsideRange(const FieldReader& r, const std::string& minimum, const std::string& maximum) {
    r.Fail(r.value().dump() + " is outside the field's range " + minimum + " to " + maximum);
}

}  // namespace

bool ReadBoolean(const FieldReader& r) {
    ExpectType(r, r.value().is_boolean(), "a boolean");
    return r.value().get<bool>();
}

std::int64_t ReadSigned(const FieldReader& r, std::int64_t minimum, std::int64_t maximum) {
    ExpectType(r, r.value().is_number_integer(), "an integer");
    // Non-negative numbers are stored unsigned and compared as such: 18446744073709551615 read as
    // signed would become -1 and pass. That branch tests only the maximum, so it relies on a
    // minimum of at most 0 and a maximum of at least 0. For -128 to 127, 200 fails there and -200
    // in the signed branch.
    const bool fits =
        r.value().is_number_unsigned()
            ? r.value().get<std::uint64_t>() <= static_cast<std::uint64_t>(maximum)
            : r.value().get<std::int64_t>() >= minimum && r.value().get<std::int64_t>() <= maximum;
    if (!fits) {
        OutsideRange(r, std::to_string(minimum), std::to_string(maximum));
    }
    return r.value().get<std::int64_t>();
}

std::uint64_t ReadUnsigned(const FieldReader& r, std::uint64_t maximum) {
    ExpectType(r, r.value().is_number_integer(), "an integer");
    // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
    const bool fits = r.value().is_number_unsigned()
                          ? r.value().get<std::uint64_t>() <= maximum
                          : r.value().get<std::int64_t>() >= 0 &&
                                static_cast<std::uint64_t>(r.value().get<std::int64_t>()) <= maximum;
    if (!fits) {
        OutsideRange(r, "0", std::to_string(maximum));
    }
    return r.value().is_number_unsigned() ? r.value().get<std::uint64_t>()
                                          : static_cast<std::uint64_t>(r.value().get<std::int64_t>());
}

double ReadReal(const FieldReader& r, bool single) {
    ExpectType(r, r.value().is_number(), "a number");
    return FittingReal(r, r.value(), single);
}

std::string ReadText(const FieldReader& r) {
    ExpectType(r, r.value().is_string(), "a string");
    return r.value().get<std::string>();
}

// `out` must have room for `count` floats. Length and element types are checked before the first
// write, but a number too large for a float fails inside the loop, after earlier elements were
// stored.
void ReadNumbers(const FieldReader& r, float* out, int count) {
    const Json& v = r.value();
    const std::string expected = "an array of " + std::to_string(count) + " numbers";
    ExpectType(r,
               v.is_array() && v.size() == static_cast<size_t>(count) &&
                   std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }),
               expected.c_str());
    for (int i = 0; i < count; ++i) {
        out[i] = static_cast<float>(FittingReal(r, v[static_cast<size_t>(i)], true));
    }
}

// Null means no reference and gives nullopt; an empty string is still returned as text.
std::optional<std::string> ReadReferenceText(const FieldReader& r) {
    if (r.value().is_null()) {
        return std::nullopt;
    }
    ExpectType(r, r.value().is_string(), "an object reference");
    return r.value().get<std::string>();
}

std::string JsonBoolean(bool value) {
    return value ? "true" : "false";
}

std::string JsonInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string JsonUnsigned(std::uint64_t value) {
    return std::to_string(value);
}

std::string JsonReal(double value, bool single) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[64];
    // to_chars gives the shortest text that reads back as the same value, whatever the locale. The
    // cast to float matters: 0.1f is written as 0.1, while as a double it would be
    // 0.10000000149011612.
    const auto written = single ? std::to_chars(text, text + sizeof text, static_cast<float>(value))
                                : std::to_chars(text, text + sizeof text, value);
    const std::string number(text, written.ptr);
    return number == "-0" ? "0" : number;  // the JSON library reads "-0" as the integer 0
}

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\b':
                quoted += "\\b";
                break;
            case '\f':
                quoted += "\\f";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

// A value without a registered name is written as its number, so it is not lost.
std::string JsonEnum(std::type_index type, std::int64_t value) {
    const std::string* name = Types().EnumName(type, value);
    return name ? JsonString(*name) : JsonInteger(value);
}

std::string JsonArray(const std::vector<std::string>& elements) {
    std::string array = "[";
    for (const std::string& element : elements) {
        // One element without a written form drops the whole array, since skipping it would shift
        // those after it. An array with no elements is still written, as [].
        if (element.empty()) {
            return {};
        }
        // Past the opening bracket alone, something has been written and a comma is due.
        array += (array.size() > 1 ? "," : "") + element;
    }
    return array + "]";
}

std::string JsonRecord(const TypeInfo& type, const void* record) {
    std::vector<std::pair<std::string, std::string>> written;
    for (const FieldInfo& field : type.fields()) {
        // A field whose text is empty is left out, name and all; a record with no field left gives
        // {}.
        if (std::string text = field.write(record); !text.empty()) {
            written.emplace_back(field.name, std::move(text));
        }
    }
    std::sort(written.begin(), written.end());  // as the JSON library orders an object's keys
    std::string object = "{";
    for (const auto& [name, text] : written) {
        object += (object.size() > 1 ? "," : "") + JsonString(name) + ":" + text;
    }
    return object + "}";
}

}  // namespace engine
