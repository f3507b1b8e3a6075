// Pictures decoded without a GL context: premultiplied with their levels, and a prefetch that
// hands each asked-for picture out once.
#include <gtest/gtest.h>

#include <vector>

#include "render/picture_decode.h"
#include "render/renderer.h"

namespace survexa::render {
namespace {

// Covers premultiplying and decoding directly, then the prefetch that hands out decoded pictures.
// A prefetch is started with a folder and names; a picture is then taken by that same folder and
// name, or dropped with the rest by discard.
TEST(PictureDecode, PremultipliesAndBuildsTheLevels) {
    std::vector<unsigned char> rgba = {200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 255};
    // Colours are scaled by alpha / 255: 200 * 128 / 255 gives 100. Alpha 0 clears the colours and
    // alpha 255 leaves them alone.
    premultiply(rgba.data(), 3, 1);
    EXPECT_EQ(rgba, (std::vector<unsigned char>{100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255}));

    auto picture = decodePicture(builtPictureFolder() + "/onboarding_welcome.png");
    ASSERT_TRUE(picture);
    EXPECT_GT(picture->width, 1);
    ASSERT_FALSE(picture->levels.empty());
    EXPECT_EQ(picture->levels[0].width, picture->width / 2);
    EXPECT_FALSE(decodePicture(builtPictureFolder() + "/no_such_picture.png"));
}

TEST(PicturePrefetch, HandsEachAskedForPictureOutOnce) {
    const std::string folder = builtPictureFolder();
    PicturePrefetch prefetch;
    EXPECT_FALSE(prefetch.take(folder, "onboarding_welcome")) << "nothing was asked for yet";
    prefetch.start(folder, {"onboarding_welcome", "onboarding_welcome", "no_such_picture"});
    // A take from another folder gets nothing and uses nothing up: the next take still finds the
    // picture.
    EXPECT_FALSE(prefetch.take(folder + "/elsewhere", "onboarding_welcome"));
    auto picture = prefetch.take(folder, "onboarding_welcome");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->pixels);
    EXPECT_FALSE(prefetch.take(folder, "onboarding_welcome")) << "handed out once";
    EXPECT_FALSE(prefetch.take(folder, "no_such_picture"));

    prefetch.start(folder, {"intro_great_job"});
    prefetch.discard();
    EXPECT_FALSE(prefetch.take(folder, "intro_great_job")) << "let go unseen";
}

}  // namespace
}  // namespace survexa::render
