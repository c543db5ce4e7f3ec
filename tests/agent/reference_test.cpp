// The agent package's reference is made from its registrations: every field of every type a scene file can
// name says what it means.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/type_registry.h"

namespace {

TEST(AgentReferenceTest, EveryFieldOfTheAgentPackageSaysWhatItMeans) {
    std::vector<std::string> undescribed;
    for (const engine::TypeInfo* type : engine::Types().All()) {
        if (!type->fullName().starts_with("Mindrel.")) {
            continue;
        }
        for (const engine::FieldInfo& field : type->fields()) {
            if (field.description.empty()) {
                undescribed.push_back(type->fullName() + "." + field.name);
            }
        }
    }
    EXPECT_TRUE(undescribed.empty()) << testing::PrintToString(undescribed);
}

}  // namespace
