// A named, typed user variable of an agent brain, stored as text: states change it on entry, triggers
// compare it.
#pragma once

#include <string>

namespace Mindrel {

enum class VarType { Float, Integer, Boolean };

struct MindrelVariable {
    MindrelVariable() = default;
    MindrelVariable(std::string name, VarType varType, std::string value)
        : name(std::move(name)), varType(varType), value(std::move(value)) {}

    std::string name = "MyVar";
    VarType varType = VarType::Boolean;
    std::string value = "True";

    bool IsFloat() const { return varType == VarType::Float; }
    bool IsInteger() const { return varType == VarType::Integer; }
    bool IsBoolean() const { return varType == VarType::Boolean; }

    // The text as a decimal number; 0 when it is not one.
    float GetFloatValue() const;
    // The text as a whole number; 0 when it is not one (so "2.5" gives 0).
    int GetIntValue() const;
    // True exactly for "true" and "True".
    bool GetBoolValue() const;
};

// The shortest decimal text that reads back to the same float: 3 → "3", 0.5 → "0.5".
std::string FloatText(float value);

void RegisterMindrelVariableTypes();

}  // namespace Mindrel
