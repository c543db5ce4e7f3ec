// Pictures are sized from their header before they are decoded: one too large on a side, or one that
// would take all of them past their budget, is refused without taking its memory.
#include <string>

#include <gtest/gtest.h>

#include "engine/media/picture_file.h"
#include "support/png_header.h"
#include "support/test_world.h"

namespace {

using pictures_testing::PngHeader;

struct PictureCase {
    const char* name;
    std::string bytes;
    const char* fault;  // after "<file>: "; empty when it is read
};

TEST(PicturesTest, APictureIsSizedFromItsHeaderAndRefusedPastTheLimitOnASide) {
    const testing_support::TempFolder folder;
    const PictureCase cases[] = {
        {"largest side", PngHeader(8192, 16), ""},
        {"too wide", PngHeader(12000, 12000), "12000 x 12000 pixels, more than 8192 on a side"},
        {"too tall", PngHeader(4, 8193), "4 x 8193 pixels, more than 8192 on a side"},
        {"not a picture", "plain text, not a picture", "not a picture (unknown image type)"},
    };
    for (const PictureCase& test : cases) {
        const auto file = folder.Write("picture.png", test.bytes);
        engine::EncodedPicture picture;
        const engine::Status status = engine::ReadPictureFile(file, picture);
        EXPECT_EQ(status.message(), std::string(test.fault).empty() ? "" : file.string() + ": " + test.fault)
            << test.name;
    }
    engine::EncodedPicture picture;
    ASSERT_TRUE(engine::ReadPictureFile(folder.Write("small.png", PngHeader(300, 200)), picture).ok());
    EXPECT_EQ(picture.size, glm::ivec2(300, 200));
    EXPECT_EQ(engine::ReadPictureFile(folder.path() / "none.png", picture).message(),
              (folder.path() / "none.png").string() + ": cannot open the file");
}

TEST(PicturesTest, PicturesTogetherMayNotPassTheirBudget) {
    engine::PictureBudget budget;
    EXPECT_TRUE(budget.Take("a.png", {8192, 4096}).ok());
    EXPECT_EQ(budget.Take("b.png", {8192, 8192}).message(),
              "b.png: its 67108864 pixels would take the pictures past the 67108864 they may hold together");
    EXPECT_TRUE(budget.Take("c.png", {8192, 4096}).ok()) << "a refused picture takes nothing";
    EXPECT_FALSE(budget.Take("d.png", {1, 1}).ok());
}

}  // namespace
