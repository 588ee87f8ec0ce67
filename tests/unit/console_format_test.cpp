/*
 * Checks both directions of console text: numbers turned into what is printed, and typed lines
 * turned into replies. The readers return an empty optional for a line they refuse. An empty line
 * is not refused: it reads as "" for a text and as 0 for a number.
 */
#include <gtest/gtest.h>

#include <limits>

#include "console/number_format.h"
#include "console/reply.h"

namespace duo {
namespace {

struct FormatCase {
  float number;
  const char* text;
};

TEST(NumberFormat, SignDigitsAndOneTrailingBlank) {
  // The first character is the sign, a blank or a minus, and the digits are rounded to seven
  // significant ones. Rounding ties to even would give 512.0312 for the tie. 9.9999999f is already
  // 10 as a float, whereas 999.99994f lies below 1000 and must not be rounded up to it.
  const FormatCase cases[] = {
      {39, " 39 "},
      {0, " 0 "},
      {-3, "-3 "},
      {8.5f, " 8.5 "},
      {999, " 999 "},
      {1000, " 1000 "},
      {2.5f, " 2.5 "},
      {8.000001f, " 8.000001 "},
      {123.456789f, " 123.4568 "},
      {512.03125f, " 512.0313 "},  // an exact tie at the eighth digit goes up
      {999.99994f, " 999.9999 "},
      {9.9999999f, " 10 "},
      {1234567, " 1234567 "},
      {0.1f, " 0.1 "},
      {0.01f, " 0.01 "},  // 0.009999999776...: rounding carries into its first digit
      {-8.25f, "-8.25 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.number), c.text) << c.number;
  }
}

TEST(NumberFormat, NumbersBeyondSevenDigitsStayAtSevenSignificant) {
  EXPECT_EQ(FormatNumber(12345678), " 1.234568E+07 ");
  EXPECT_EQ(FormatNumber(-1e20f), "-1E+20 ");
}

TEST(TextReply, BlanksQuotesAndCommas) {
  struct Case {
    const char* line;
    std::optional<std::string> reply;
  };
  // A quote is special only as the first nonblank character: blanks and commas inside are then
  // kept, and just blanks may follow the closing one. Elsewhere it is an ordinary character.
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"  y  ", "y"},
      {"yes please", "yes please"},
      {"\"  a, b \"", "  a, b "},
      {"  \"ab\"   ", "ab"},
      {"\"open to the end ", "open to the end "},
      {"ab\"c", "ab\"c"},
      {"a,b", std::nullopt},
      {",", std::nullopt},
      {"\"ab\"c", std::nullopt},
      {"\"ab\" ,", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTextReply(c.line), c.reply) << '[' << c.line << ']';
  }
}

TEST(NumberReply, DecimalNumbersWithBlanksAnywhere) {
  struct Case {
    const char* line;
    std::optional<float> number;
  };
  // Blanks are dropped even between digits, so " 1 2 " is 12. A value too large for a float is
  // held at the largest of its sign and one too small becomes 0, but an exponent without digits
  // refuses the line.
  const Case cases[] = {
      {"", 0.0f},
      {"    ", 0.0f},
      {"5", 5.0f},
      {" 1 2 ", 12.0f},
      {"-3", -3.0f},
      {"+4", 4.0f},
      {"- 3", -3.0f},
      {"2.5", 2.5f},
      {".5", 0.5f},
      {"7.", 7.0f},
      {"1e3", 1000.0f},
      {"25E-1", 2.5f},
      {"8.5", 8.5f},
      {"0.1", 0.1f},
      {"1e99", std::numeric_limits<float>::max()},
      {"-1e99", std::numeric_limits<float>::lowest()},
      {"1e-99", 0.0f},
      {"abc", std::nullopt},
      {"5x", std::nullopt},
      {"1,2", std::nullopt},
      {"\"5\"", std::nullopt},
      {"1e", std::nullopt},
      {"1000000000000000000000000000000000000000000000E", std::nullopt},  // too large, no exponent
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadNumberReply(c.line), c.number) << '[' << c.line << ']';
  }
}

}  // namespace
}  // namespace duo
