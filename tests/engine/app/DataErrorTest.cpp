#include "engine/app/DataError.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DataError, WhatNamesFileKeyPathProblemAndValueAndShowsControlCharacters) {
    struct Case {
        std::string KeyPath;
        std::string Value;
        std::string Problem;
        std::string What;
    };
    const Case cases[] = {
        {"levels[0].id", "\"x\"", "empty id", "a.json: levels[0].id: empty id (value: \"x\")"},
        {"", "", "cannot open the file", "a.json: cannot open the file"},
        // A NUL would end the text wherever what() is printed: the key would vanish.
        {std::string("\0k", 2), "", "unknown key", "a.json: \\u0000k: unknown key"},
        {"t", "\"\x01\x7f\"", "bad line\n", "a.json: t: bad line\\u000a (value: \"\\u0001\\u007f\")"},
    };
    for (const Case& c : cases) {
        const Engine::DataError e("a.json", c.KeyPath, c.Value, c.Problem);
        EXPECT_EQ(std::string(e.what()), c.What);
        EXPECT_EQ(e.KeyPath(), c.KeyPath); // kept as the file spells it
    }
}

} // namespace
