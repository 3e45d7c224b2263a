/*
 * Checks that FormatNumber turns doubles into text by a format string, from tables of value,
 * format and expected text. Halves go away from zero here, unlike Mathf::Round, which sends them
 * to the even neighbour.
 */
#include <gtest/gtest.h>

#include "engine/math/NumberFormat.h"

using namespace engine;

TEST(NumberFormatTest, WholeNumbersRoundHalvesAwayFromZero) {
    struct Case {
        double in;
        const char* out;
    };
    // A value that rounds to zero loses its minus sign: -0.4 gives 0, while -0.5 gives -1.
    const Case cases[] = {{0.5, "1"},  {1.5, "2"},   {2.5, "3"},   {-0.5, "-1"}, {-2.5, "-3"}, {2.4999, "2"},
                          {0, "0"},    {-0.4, "0"},  {123.7, "124"}, {1e12, "1000000000000"}, {99.5, "100"}};
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.in, "0"), c.out) << c.in;
}

TEST(NumberFormatTest, FormatTable) {
    struct Case {
        double in;
        const char* format;
        const char* out;
    };
    // Rounding follows the decimal digits, not the stored binary value: 2.675 is held slightly
    // below itself yet gives 2.68. A # drops a digit that is not needed, so 0 under # prints
    // nothing, and an empty format keeps enough digits to tell 0.1 + 0.2 from 0.3.
    const Case cases[] = {
        {3.14159, "0.0", "3.1"},      {0.25, "0.0", "0.3"},         {2.675, "0.00", "2.68"},
        {-1.005, "F2", "-1.01"},      {7, "0.00", "7.00"},          {9.96, "F1", "10.0"},
        {42.5, "F0", "43"},           {0.04, "F1", "0.0"},          {1234567.891, "N0", "1,234,568"},
        {-999.5, "N0", "-1,000"},     {12.5, "N2", "12.50"},        {0, "#", ""},
        {7.4, "#", "7"},              {5, "00", "05"},              {123, "00", "123"},
        {2.0f, "0.##", "2"},          {2.5, "0.##", "2.5"},         {1234, "#,##0", "1,234"},
        {7, "x0 m", "x7 m"},          {1.0 / 3, "0.000", "0.333"},  {0.1 + 0.2, "", "0.30000000000000004"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.in, c.format), c.out) << c.in << " " << c.format;
}
