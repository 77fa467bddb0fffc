// Packed upper triangle: positions worked by hand for n = 4, and the
// positions of every n up to 12 filling 0 .. n(n+1)/2-1 in row order.
#include "stats/packed.h"

#include <gtest/gtest.h>

TEST(packed, positions_of_a_four_by_four) {
    // row 0: (0,0) (0,1) (0,2) (0,3) -> 0 1 2 3
    // row 1: (1,1) (1,2) (1,3)       -> 4 5 6
    // row 2: (2,2) (2,3)             -> 7 8
    // row 3: (3,3)                   -> 9
    struct {
        long i, j, at;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, 3, 3}, {1, 1, 4}, {1, 2, 5},
                 {1, 3, 6}, {2, 2, 7}, {2, 3, 8}, {3, 3, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(packed_index(c.i, c.j, 4), c.at) << "(" << c.i << "," << c.j << ")";
    EXPECT_EQ(packed_size(4), 10);
}

TEST(packed, rows_follow_each_other_without_gaps) {
    for (long n = 1; n <= 12; ++n) {
        long next = 0;
        for (long i = 0; i < n; ++i)
            for (long j = i; j < n; ++j) {
                ASSERT_EQ(packed_index(i, j, n), next) << "n " << n << " (" << i << "," << j << ")";
                ++next;
            }
        EXPECT_EQ(next, packed_size(n)) << "n " << n;
    }
}

TEST(packed, one_variable_and_the_last_element) {
    EXPECT_EQ(packed_index(0, 0, 1), 0);
    EXPECT_EQ(packed_size(1), 1);
    // 51 variables: 51*52/2 = 1326 elements, the last one at 1325.
    EXPECT_EQ(packed_index(50, 50, 51), 1325);
    EXPECT_EQ(packed_size(51), 1326);
}
