#include <gtest/gtest.h>

#include "io/text_file.h"
#include "model/errors.h"

using namespace velt;

TEST(TextFile, LineEndsAndEncodings)
{
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r\rc", {"a", "b", "", "c"}},
        {"\xEF\xBB\xBFx", {"x"}},
        {std::string("\xFF\xFEx\0\r\0\n\0\xE9\0", 10), {"x", "\xC3\xA9"}},       // UTF-16 LE
        {std::string("\xFE\xFF\0x\0\n\0\xE9", 8), {"x", "\xC3\xA9"}},            // UTF-16 BE
        {"caf\xE9", {"caf\xC3\xA9"}},                                            // 8-bit code page
        {"caf\xC3\xA9", {"caf\xC3\xA9"}},                                        // UTF-8 as is
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeTextLines(c.bytes, "f"), c.lines);
    EXPECT_THROW(decodeTextLines(std::string("a\0b", 3), "f"), FileError);
}

TEST(TextFile, FieldsAreSplitAtEveryCommaAndTrimmed)
{
    using Fields = std::vector<std::string>;
    EXPECT_EQ(getstr("PT, 1 ,2.5,\t3"), (Fields{"PT", "1", "2.5", "3"}));
    EXPECT_EQ(getstr("FORCE,1,2,3,4,name,"), (Fields{"FORCE", "1", "2", "3", "4", "name", ""}));
    EXPECT_EQ(getstr("POLY START"), (Fields{"POLY START"}));
    EXPECT_EQ(getstr(""), (Fields{""}));
}
