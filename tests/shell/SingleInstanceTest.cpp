// The hand-over message between a later start and the running player.
#include "SingleInstance.h"

#include <gtest/gtest.h>

TEST(HandOverMessage, ComesBackWholeAndOnlyWhenComplete)
{
    struct Case {
        const char* Name;
        std::string Cwd;
        std::vector<std::string> Arguments;
    };
    const Case cases[] = {
        {"no arguments", "/home/u", {}},
        {"relative and absolute", "/tmp/x y", {"clip.mp4", "/abs/other.mkv", "http://h/a?b=c"}},
        {"bytes that are not text", "/", {std::string("a\0b\xff\n", 5), ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string message = EncodeHandOver(c.Cwd, c.Arguments);
        std::string cwd;
        std::vector<std::string> arguments;
        // Every cut short of the whole is incomplete, never a wrong message.
        for (size_t cut = 0; cut < message.size(); ++cut)
            ASSERT_FALSE(DecodeHandOver(message.substr(0, cut), cwd, arguments)) << cut;
        ASSERT_TRUE(DecodeHandOver(message, cwd, arguments));
        EXPECT_EQ(cwd, c.Cwd);
        EXPECT_EQ(arguments, c.Arguments);
    }
}
