// The key script language and its recording form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backend_impl.h"

namespace {

TEST(script_parse, reads_texts_names_comments_and_bare_items) {
    std::vector<int> keys;
    std::string err;
    ASSERT_EQ(script_parse("ab <Enter> # a comment \"x\"\n\"c d\\\"\" <f10> <Up> <Ctrl-C> é", &keys,
                           &err),
              0)
        << err;
    std::vector<int> want = {'a', 'b', 13, 'c', ' ', 'd', '"', 256 + 68, 256 + 72, 3, 0x82};
    EXPECT_EQ(keys, want);
    keys.clear();
    EXPECT_EQ(script_parse("<Nope>", &keys, &err), -1);
    EXPECT_NE(err.find("<Nope>"), std::string::npos);
    EXPECT_EQ(script_parse("\"open", &keys, &err), -1);
}

TEST(script_item, records_every_key_so_that_it_parses_back) {
    std::vector<int> all;
    for (int k = 1; k < 256; ++k) all.push_back(k);
    for (int s : {59, 60, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83}) all.push_back(256 + s);
    std::string text;
    for (int k : all) text += script_item(k) + "\n";
    std::vector<int> back;
    std::string err;
    ASSERT_EQ(script_parse(text, &back, &err), 0) << err;
    const std::vector<int>& want = all;
    ASSERT_EQ(back.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(back[i], want[i]) << "key " << all[i];
}

// A UTF-8 sequence that the end of an item cuts short is no valid UTF-8:
// its bytes are typed as they are, as the PC's own bytes would be, and the
// parse ends there. A whole sequence of a character the code page lacks is
// one '?'.
TEST(script_parse, a_sequence_cut_at_the_end_is_typed_byte_for_byte) {
    struct {
        const char* text;
        std::vector<int> keys;
    } cases[] = {
        {"ab\xE2\x96", {'a', 'b', 0xE2, 0x96}},
        {"\"ab\xF0\x9F\"", {'a', 'b', 0xF0, 0x9F}},
        {"ab\xC3", {'a', 'b', 0xC3}},
        {"\"\x82t\xC3\xA9\xE2\x82\xAC\"", {0x82, 't', 0x82, '?'}},
    };
    for (const auto& c : cases) {
        std::vector<int> keys;
        std::string err;
        ASSERT_EQ(script_parse(c.text, &keys, &err), 0) << err;
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

// A program run inside another process: when the script runs out, the exit
// hook gets status 3 in place of the end of the process.
TEST(backend_exit_hook, takes_the_end_of_the_script) {
    struct ended {
        int status;
    };
    std::string err;
    ASSERT_EQ(backend_start_script("a", &err), 0) << err;
    backend_exit_hook([](int status) { throw ended{status}; });
    EXPECT_EQ(backend_key(), 'a');
    int status = -1;
    try {
        backend_key();
    } catch (const ended& e) {
        status = e.status;
    }
    backend_exit_hook(nullptr);
    EXPECT_EQ(status, 3);
}

}  // namespace
