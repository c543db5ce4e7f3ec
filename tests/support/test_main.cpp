/*
 * Registers the program's types once, before any test runs.
 */
#include <gtest/gtest.h>

#include "register_all_types.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    hideout::RegisterAllTypes();
    return RUN_ALL_TESTS();
}
