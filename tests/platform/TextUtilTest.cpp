/*
 * Checks that formatDouble prints short text that does not depend on the numeric locale, and that
 * CP949 conversion round-trips Korean text and turns an invalid UTF-8 byte into a question mark.
 */
#include "Cp949.h"
#include "TextUtil.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

TEST(TextUtil, DoubleFormatIsShortestAndLocaleFree)
{
    // A comma locale must not leak into player commands.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The expected texts for 0.1 + 0.2 and -0.0 show that the output is rounded rather than an
    // exact round trip, and that zero prints without a sign.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1.0, "1"}, {1.1, "1.1"}, {0.9, "0.9"}, {-0.5, "-0.5"}, {1.0 + 0.1 * 10 - 1.0, "1"},
                 {0.1 + 0.2, "0.3"}, {1.7778, "1.7778"}, {23.976, "23.976"}, {-0.0, "0"}, {2.0, "2"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatDouble(c.value), c.text) << c.value;
    // Put the C numeric locale back so later tests see it.
    std::setlocale(LC_NUMERIC, "C");

    double speed = 1.0;
    for (int i = 0; i < 10; ++i)
        speed += 0.1;
    EXPECT_EQ(formatDouble(speed), "2");
}

TEST(Cp949, RoundTripsKoreanAndMarksTheRest)
{
    const std::string korean = "굴림 자막";
    std::string encoded = utf8ToCp949(korean);
    EXPECT_EQ(encoded, "\xB1\xBC\xB8\xB2 \xC0\xDA\xB8\xB7");
    EXPECT_EQ(cp949ToUtf8(encoded), korean);
    EXPECT_EQ(utf8ToCp949("a\xFF" "b"), "a?b");
}

} // namespace
