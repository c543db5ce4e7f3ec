#include "agent/mindrel_variable.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include "engine/registration.h"

namespace Mindrel {

namespace {

// Whole-text number parsing: surrounding white space and one leading '+' are allowed, anything else
// that is not part of the number makes the text unreadable (read as 0).
template <class Number>
Number ParseOrZero(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return 0;
    }
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? value : Number{0};
}

}  // namespace

float MindrelVariable::GetFloatValue() const {
    return ParseOrZero<float>(value);
}

int MindrelVariable::GetIntValue() const {
    return ParseOrZero<int>(value);
}

bool MindrelVariable::GetBoolValue() const {
    return value == "true" || value == "True";
}

std::string FloatText(float value) {
    char buffer[32];
    // Whole numbers are written out in digits, so that an integer variable counted up to 100000 still reads
    // back as a whole number; beyond 1e15 (and for fractions) the shortest form serves.
    const bool whole = std::abs(value) < 1e15f && std::trunc(value) == value;
    const auto result = whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void RegisterMindrelVariableTypes() {
    engine::RegisterEnum<VarType>(
        {{VarType::Float, "Float"}, {VarType::Integer, "Integer"}, {VarType::Boolean, "Boolean"}});
    engine::Register<MindrelVariable>("Mindrel.MindrelVariable")
        .Field("name", &MindrelVariable::name, "the variable's name, for GetVariableNames and editors")
        .Field("varType", &MindrelVariable::varType, "Float, Integer or Boolean")
        .Field("value", &MindrelVariable::value, "the value as text (\"1.5\", \"3\", \"True\")");
}

}  // namespace Mindrel
