#include "model/text_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "model/float_chars.h"

namespace ei {
namespace {

TEST(TextForm, WritesShortestDecimalWithinPrecision) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004 rounds away at 15 digits
      {9, "9"},
      {-0.0, "0"},
      {-2.5, "-2.5"},
      {1e-5, "1e-05"},
      {123456789012345678.0, "1.23456789012346e+17"},
      {0.063 * 500, "31.5"},
      {1.05 * 1.5, "1.575"},
      {946 * 0.01, "9.46"},
      // Decimals of up to four places are written from their digits, as long as the digits
      // are at most fifteen; beyond that %.15g rounds.
      {0.0001, "0.0001"},
      {0.00005, "5e-05"},
      {-0.05, "-0.05"},
      {99999999999.9999, "99999999999.9999"},
      {99999999999.99999, "100000000000"},
      {999999999999.9999, "1000000000000"},
      {123456789012345.0, "123456789012345"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
}

// The sheet's own conversion against the library's %.15g / %.7g on values of the kinds the
// calculation writes (cut to a few decimals, scaled by powers of ten) and on raw bit patterns.
TEST(TextForm, AgreesWithPrintfGOnManyValues) {
  auto reference = [](auto v, int precision) {
    if (v == 0) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
  };
  std::mt19937_64 rng(2026);
  int checked = 0;
  for (int i = 0; i < 300000; ++i) {
    double v;
    switch (i % 3) {
      case 0: v = std::floor(static_cast<double>(rng() % 100000000)) * 0.001; break;
      case 1: v = static_cast<double>(rng() % 2000000) * std::pow(10.0, static_cast<int>(rng() % 44) - 22); break;
      default: {
        std::uint64_t bits = rng();
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
      }
    }
    if (rng() & 1) v = -v;
    ASSERT_EQ(FormatDouble(v), reference(v, 15)) << std::hexfloat << v;
    const float f = static_cast<float>(v);
    if (std::isfinite(f)) {
      ASSERT_EQ(FormatSingle(f), reference(f, 7)) << std::hexfloat << f;
    }
    ++checked;
  }
  EXPECT_GT(checked, 250000);
}

// A figure written again gets the text it got before: a pool of values, several sharing the
// memos' slots, written in a random order over and over, negative and whole ones among
// them, each text against the library's.
TEST(TextForm, FiguresWrittenAgainKeepTheirText) {
  std::mt19937_64 rng(7);
  std::vector<double> pool;
  for (int i = 0; i < 20000; ++i) {
    switch (i % 4) {
      case 0: pool.push_back(static_cast<double>(rng() % 100000) * 0.01); break;
      case 1: pool.push_back(-static_cast<double>(rng() % 1000)); break;
      case 2: pool.push_back(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 80))); break;
      default: pool.push_back(-std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 300))); break;
    }
  }
  std::string text = "a text of some length first";
  for (int i = 0; i < 400000; ++i) {
    const double v = pool[rng() % pool.size()];
    FormatDouble(v, text);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v, std::chars_format::general, 15);
    ASSERT_EQ(text, std::string(buf, r.ptr)) << std::hexfloat << v;
    const float f = static_cast<float>(v);  // the singles have a memo of their own
    if (!std::isfinite(f)) continue;
    FormatSingle(f, text);
    const auto rf = std::to_chars(buf, buf + sizeof buf, f == 0 ? 0.0f : f, std::chars_format::general, 7);
    ASSERT_EQ(text, std::string(buf, rf.ptr)) << std::hexfloat << f;
  }
}

// Values exactly halfway between two P-digit decimals: %g rounds them to the even digit,
// which the scaled integer alone cannot tell, so they must reach the full conversion.
TEST(TextForm, ExactHalvesRoundToTheEvenDigit) {
  EXPECT_EQ(FormatDouble(100000000000000.5), "100000000000000");
  EXPECT_EQ(FormatDouble(100000000000001.5), "100000000000002");
  EXPECT_EQ(FormatDouble(-987654321098765.5), "-987654321098766");
  EXPECT_EQ(FormatDouble(12345678901234.25), "12345678901234.2");
  EXPECT_EQ(FormatDouble(0.000123456789012345), "0.000123456789012345");
  EXPECT_EQ(FormatSingle(1234567.5f), "1234568");
  EXPECT_EQ(FormatSingle(1234568.5f), "1234568");
  EXPECT_EQ(FormatSingle(0.5f), "0.5");
  EXPECT_EQ(FormatSingle(8388607.5f), "8388608");
}

// The values nearest a decimal half one digit beyond the precision, and a few of their
// neighbours: their scaled products lie at or next to a half, where the side the fast
// path takes must be the side of the exact value.
TEST(TextForm, ValuesNextToDecimalHalvesRoundAsPrintfG) {
  auto reference = [](auto v, int precision) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    return std::string(buf, r.ptr);
  };
  std::mt19937_64 rng(50);
  for (int i = 0; i < 40000; ++i) {
    const bool single = i % 2 == 1;
    const int digits = single ? 7 : 15;
    std::string text = std::to_string(1 + rng() % 9) + ".";
    for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + rng() % 10);
    text += "5e" + std::to_string(static_cast<int>(rng() % 31) - 15);
    if (single) {
      float v = std::strtof(text.c_str(), nullptr);
      for (int step = 0; step < 2; ++step) v = std::nextafter(v, 0.0f);
      for (int step = 0; step < 5; ++step, v = std::nextafter(v, 1e30f)) {
        ASSERT_EQ(FormatSingle(v), reference(v, 7)) << text << " " << std::hexfloat << v;
      }
    } else {
      double v = std::strtod(text.c_str(), nullptr);
      for (int step = 0; step < 2; ++step) v = std::nextafter(v, 0.0);
      for (int step = 0; step < 5; ++step, v = std::nextafter(v, 1e300)) {
        ASSERT_EQ(FormatDouble(v), reference(v, 15)) << text << " " << std::hexfloat << v;
      }
    }
  }
}

TEST(TextForm, WritesSinglesWithSevenDigits) {
  EXPECT_EQ(FormatSingle(0.13f), "0.13");
  EXPECT_EQ(FormatSingle(76.2f), "76.2");
  EXPECT_EQ(FormatSingle(0.211f), "0.211");
  EXPECT_EQ(FormatSingle(-0.0f), "0");
  EXPECT_EQ(FormatSingle(12345678.0f), "1.234568e+07");
  // The double nearest the single 0.13 needs many digits; the single form does not.
  EXPECT_NE(FormatDouble(static_cast<double>(0.13f)), "0.13");
}

TEST(TextForm, ReadsNumbersOfTheSheetGrammar) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  const Case cases[] = {
      {"220", true, 220},       {"  12.5 ", true, 12.5}, {"+3", true, 3},
      {"-0.5", true, -0.5},     {".5", true, 0.5},       {"5.", true, 5},
      {"1e3", true, 1000},      {"1E-2", true, 0.01},    {"2.5e+1", true, 25},
      {"1e-400", true, 0},      {"", false, 0},          {"   ", false, 0},
      {".", false, 0},          {"1e", false, 0},        {"1e+", false, 0},
      {"abc", false, 0},        {"1,5", false, 0},       {"inf", false, 0},
      {"nan", false, 0},        {"0x10", false, 0},      {"1 2", false, 0},
      {"--1", false, 0},        {"1e309", false, 0},     {"+-1", false, 0},
      // Blanks are spaces and tabs; a line break or another control character is no blank.
      {"\t12 \t", true, 12},    {"12\n", false, 0},       {"\n12", false, 0},
      {"12\r", false, 0},       {"\v12", false, 0},       {"\f12", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<double> v = ParseDouble(c.text);
    ASSERT_EQ(v.has_value(), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_EQ(*v, c.value) << c.text;
    }
  }
}

// Plain decimals, the texts read most, take a one-pass conversion: it must give the
// correctly rounded value strtod gives, for every count of digits either side of the point
// (up to 22 after it, where the exact power of ten ends), leading zeros and signs.
TEST(TextForm, ReadsPlainDecimalsAsStrtodDoes) {
  std::mt19937_64 rng(7);
  for (int k = 0; k < 100000; ++k) {
    std::string t = rng() % 4 == 0 ? "-" : "";
    const int before = static_cast<int>(rng() % 10), after = static_cast<int>(rng() % 24);
    for (int i = 0; i < before; ++i) t += static_cast<char>('0' + rng() % 10);
    if (after > 0 || rng() % 2) t += '.';
    for (int i = 0; i < after; ++i) t += static_cast<char>('0' + rng() % 10);
    const bool anyDigit = before + after > 0;
    std::optional<double> v = ParseDouble(t);
    ASSERT_EQ(v.has_value(), anyDigit) << t;
    if (!anyDigit) continue;
    const double want = std::strtod(t.c_str(), nullptr);
    ASSERT_EQ(*v, want) << t;
    ASSERT_EQ(std::signbit(*v), std::signbit(want)) << t;
  }
  for (const char* t : {"1.2.3", "-", "-.", "1-", "..5", "5..", "1 ", "-+1"})
    EXPECT_EQ(ParseDouble(t).has_value(), std::string_view(t) == "1 ") << t;
}

TEST(TextForm, ReadsSinglesInSinglePrecision) {
  // Read as single, "76.2" is exactly the key 76.2 of the catalogue rounded to single.
  EXPECT_EQ(*ParseSingle("76.2"), 76.2f);
  EXPECT_NE(static_cast<double>(*ParseSingle("76.2")), 76.2);
  EXPECT_FALSE(ParseSingle("1e39").has_value());  // overflows a single
  EXPECT_TRUE(ParseDouble("1e39").has_value());
  EXPECT_EQ(*ParseSingle("-1e-50"), 0.0f);
  EXPECT_EQ(*ParseSingle("3.4e38"), 3.4e38f);
}

TEST(TextForm, IntIsFloorAlsoBelowZero) {
  EXPECT_EQ(Int(2.7), 2);
  EXPECT_EQ(Int(-2.5), -3);
  EXPECT_EQ(Int(-2.0), -2);
  EXPECT_EQ(Int(27777.8 + 5), 27782);
}

// Int takes the processor's one-instruction floor where it has one: bit for bit the library's
// floor, signed zeros, halves, values next to whole numbers, beyond 2^52, infinities and NaN
// included.
TEST(TextForm, IntIsTheLibraryFloorBitForBit) {
  auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  std::vector<double> xs = {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, 4503599627370495.5, -4503599627370495.5,
                            4503599627370496.0, 1e300, -1e300, 5e-324, -5e-324,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double w : {1.0, 2.0, 100.0, 27782.0, -3.0, -27782.0}) {
    xs.push_back(std::nextafter(w, -1e9));
    xs.push_back(std::nextafter(w, 1e9));
  }
  std::mt19937_64 rng(5);
  for (int k = 0; k < 100000; ++k) {
    double v;
    const std::uint64_t b = rng();
    std::memcpy(&v, &b, sizeof v);
    if (!std::isnan(v)) xs.push_back(v);
    xs.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(rng));
  }
  for (double x : xs) ASSERT_EQ(bits(Int(x)), bits(std::floor(x))) << x;
  EXPECT_TRUE(std::isnan(Int(std::nan(""))));
}

// The cuts multiply by the step after the floor (0.35 cut comes back as 0.35000000000000003,
// the product 35 * 0.01, not 35 / 100), drop what lies below the step, and floor toward minus
// infinity; the rounding to a whole adds the half before the floor.
TEST(TextForm, CutsAndRoundingsKeepTheSheetsOrderOfOperations) {
  const struct {
    double (*f)(double);
    double x, expected;
  } cases[] = {
      {CutToHundredths, 0.35, 35 * 0.01},
      {CutToHundredths, 1.15, 114 * 0.01},  // 100 * 1.15 is 114.99999999999999
      {CutToHundredths, -0.001, -0.01},
      {CutToThousandths, 0.009, 9 * 0.001},
      {CutToThousandths, 2.3456, 2345 * 0.001},
      {CutToTenThousandths, 0.00031, 3 * 0.0001},
      {CutToTenThousandths, 0.12345678, 1234 * 0.0001},
      {RoundToWhole, 2.5, 3},
      {RoundToWhole, 2.4999999999999996, 2},
      {RoundToWhole, -0.5, 0},
      {RoundToWhole, -0.6, -1},
  };
  for (const auto& c : cases) {
    const double got = c.f(c.x);
    EXPECT_EQ(std::memcmp(&got, &c.expected, sizeof got), 0) << c.x << " gave " << got << ", not " << c.expected;
  }
  EXPECT_NE(CutToHundredths(0.35), 35 / 100.0);  // the step multiplied, not divided
}

}  // namespace
}  // namespace ei

// The C-library conversions that stand in for <charconv>'s floating-point forms where the
// standard library lacks them (libc++ 14 of the browser build) give what <charconv> gives:
// the same value bit for bit, the same out-of-range verdict (a subnormal is a value, only a
// zero or infinite result is out of range) and the same %g digits.
template <typename T>
void ExpectSameReading(const std::string& text) {
  T viaStd{}, viaC{};
  const auto s = std::from_chars(text.data(), text.data() + text.size(), viaStd, std::chars_format::general);
  const auto c = ei::chars::FromCharsC(text.data(), text.data() + text.size(), viaC);
  ASSERT_EQ(s.ec, c.ec) << text;
  EXPECT_EQ(s.ptr, c.ptr) << text;
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  if (s.ec == std::errc()) {
    EXPECT_EQ(std::bit_cast<Bits>(viaStd), std::bit_cast<Bits>(viaC)) << text;
  }
}

TEST(TextForm, CLibraryStandInsAgreeWithCharconv) {
  const std::vector<std::string> texts = {
      "0", "-0", "1", "0.1", "2.12", "1e308", "1.7976931348623157e308", "1.8e308", "1e309", "4.9e-324",
      "5e-324", "2e-324", "3e-324", "2.4e-324", "2.2250738585072014e-308", "2.2250738585072011e-308", "1e-320",
      "1e-400", "-1e-320", "3.4028235e38", "3.5e38", "1e39", "1.4e-45", "7e-46", "1e-44", "1.17549435e-38",
      "1e-50", "9007199254740993", "0.30000000000000004", "123456789012345678901234567890", "1.", "00012.5000"};
  for (const std::string& t : texts) {
    ExpectSameReading<double>(t);
    ExpectSameReading<float>(t);
  }
  std::mt19937_64 rng(25);
  std::vector<double> values = {0.0, -0.0, 1.0, 0.1, 100.0, 1e20, 1e21, 1e22, 0.001, 0.0001, 1e-5, 123456789.0,
                                5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 0.3, 2.0 / 3.0};
  for (int p = -1074; p <= 1023; p += 7) values.push_back(std::ldexp(1.0, p));  // the narrow side of powers of two
  for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<double>(rng()));
  for (int i = 0; i < 5000; ++i) values.push_back(static_cast<double>(rng() % 100000) / 1000.0);
  for (const double v : values) {
    if (!std::isfinite(v)) continue;
    {
      char a[64], b[64];
      const auto s = std::to_chars(a, a + sizeof a, v);
      const auto c = ei::chars::ToCharsShortestC(b, b + sizeof b, v);
      ASSERT_EQ(std::string(a, s.ptr), std::string(b, c.ptr));
    }
    for (int precision : {7, 15, 17}) {
      char a[64], b[64];
      const auto s = std::to_chars(a, a + sizeof a, v, std::chars_format::general, precision);
      const auto c = ei::chars::ToCharsGeneralC(b, b + sizeof b, v, precision);
      ASSERT_EQ(std::string(a, s.ptr), std::string(b, c.ptr)) << precision;
      ExpectSameReading<double>(std::string(a, s.ptr));
      const float f = static_cast<float>(v);
      if (!std::isfinite(f)) continue;
      const auto sf = std::to_chars(a, a + sizeof a, f, std::chars_format::general, precision);
      const auto cf = ei::chars::ToCharsGeneralC(b, b + sizeof b, f, precision);
      ASSERT_EQ(std::string(a, sf.ptr), std::string(b, cf.ptr)) << precision;
      ExpectSameReading<float>(std::string(a, sf.ptr));
    }
  }
}
