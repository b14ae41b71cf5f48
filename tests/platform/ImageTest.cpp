/*
 * Pins how image names are normalised and that an unknown name yields a null image.
 */
#include "platform/views/Image.h"

#include <gtest/gtest.h>

TEST(ImageNames, ScaleSuffixAndExtensionNameTheSameImage)
{
    // The last entry's surrounding spaces must go too.
    const char* same[] = {"back_n", "back_n.png", "back_n@2x.png", "back_n@3x", " back_n@2x "};
    for (const char* n : same) EXPECT_EQ(platform::Image::normalise(n), "back_n") << n;
    EXPECT_EQ(platform::Image::normalise(""), "");
    EXPECT_TRUE(platform::Image::named("no-such-image.png").isNull());
}
