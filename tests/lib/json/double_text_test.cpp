/*
 * Pins the text shortest_double_text gives: the shortest digits that read back as the same double,
 * a trailing ".0" on whole numbers, plain decimals through 1e15 and 0.00001, and bare exponents
 * such as "1e16" and "1.5e-7".
 */
#include "lib/json/double_text.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(ShortestDoubleText, WritesTheShortestRoundTripWithADecimalOnWholeNumbers) {
  const std::pair<double, std::string_view> cases[] = {
      {0.0, "0.0"},         {-0.0, "-0.0"},
      {12.0, "12.0"},       {0.1, "0.1"},
      {123.456, "123.456"}, {-2500.0, "-2500.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},       {1.5e17, "1.5e17"},
      {0.0001, "0.0001"},   {0.00001, "0.00001"},
      {1.5e-7, "1.5e-7"},   {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(shortest_double_text(value), text);
}

}  // namespace
}  // namespace host
