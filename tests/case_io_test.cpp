// The case reader's rules and the result writer's escaping.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "io/case_io.h"
#include "run/case_run.h"
#include "io/json_out.h"

namespace ei {
namespace {

using nlohmann::json;
using namespace std::string_literals;

// The writer copies plain texts itself and hands the rest to the library: either way the
// bytes must be the library's own.
TEST(JsonOut, TextsComeOutAsTheLibraryWritesThem) {
  const std::string texts[] = {
      "", "0", "2.12", "a\"b", "back\\slash", "tab\there", "line\nbreak", "\x01\x1f", "del\x7f",
      "能绕下", "星期二", "12345678\"", "1234567\n", "eight ok", "sixteen bytes ok",
      "mixed 电压(V) 12345678901234567890",
      "\xC0\xAF",          // overlong '/'
      "\xE0\x80\xAF",      // overlong, three bytes
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF0\x9F\x98\x80",  // U+1F600
      "\xE6\x97",          // cut short
      "\xFF", "ok\x80", "\xF5\x80\x80\x80",
  };
  for (const std::string& t : texts) {
    std::string out;
    io::JsonOut o(out);
    o.String(t);
    EXPECT_EQ(out, json(t).dump(-1, ' ', false, json::error_handler_t::replace)) << t;
    std::string object;
    io::JsonOut w(object);
    const std::vector<std::string> keys = io::JsonOut::PreparedKeys(std::vector<std::string_view>{"k", "v"});
    const std::vector<std::string> values = {t, "x"};
    w.KeyedStrings(keys, values);
    EXPECT_EQ(object, json({{"k", t}, {"v", "x"}}).dump(-1, ' ', false, json::error_handler_t::replace)) << t;
    // Members written one at a time, the text as a value and as a key.
    std::string members;
    io::JsonOut m(members);
    m.BeginObject();
    m.KeyedString("k", t);
    m.KeyedString(t + "!", "x");
    m.EndObject();
    EXPECT_EQ(members, nlohmann::ordered_json({{"k", t}, {t + "!", "x"}}).dump(-1, ' ', false, json::error_handler_t::replace))
        << t;
    // In a list, before, between and after plain texts.
    std::string list;
    io::JsonOut l(list);
    const std::vector<std::string> items = {t, "x", t, "能绕下", t};
    l.StringList(items);
    EXPECT_EQ(list, json(items).dump(-1, ' ', false, json::error_handler_t::replace)) << t;
  }
}

// Objects of many members, texts of every length up to 40 bytes drawn from plain letters,
// the bytes that need escaping and pieces of UTF-8 whole and broken: the writer's word-wise
// test and copies, and its hand-over to the library mid-object, against the library's dump.
TEST(JsonOut, ObjectsOfGeneratedTextsComeOutAsTheLibraryWritesThem) {
  const std::string pieces[] = {"a", "7", ".", " ", "~", "\"", "\\", "\n", "\x1f", "\x7f",
                                "能", "\xC3\xA9", "\xF0\x9F\x98\x80", "\xE6\x97", "\xFF", "\xED\xA0\x80",
                                "\xED\x9F\xBF", "\xE0\x80\xAF", "\xE0\xA0\x80", "\xEF\xBF\xBD", "\xE9\xAB"};
  std::mt19937_64 rng(1226);
  for (int n = 0; n < 3000; ++n) {
    const std::size_t members = 1 + rng() % 12;
    std::vector<std::string_view> names;
    std::vector<std::string> nameTexts, values;
    json expected = json::object();
    for (std::size_t m = 0; m < members; ++m) nameTexts.push_back("k" + std::to_string(m));
    for (std::size_t m = 0; m < members; ++m) {
      names.push_back(nameTexts[m]);
      std::string v;
      const std::size_t length = rng() % 41;
      const bool plain = rng() % 2 == 0;  // half the texts plain printable ASCII only
      while (v.size() < length) v += plain ? std::string(1, static_cast<char>(0x20 + rng() % 95)) : pieces[rng() % std::size(pieces)];
      if (plain) std::erase_if(v, [](char c) { return c == '"' || c == '\\'; });
      values.push_back(v);
    }
    std::string out = "[";  // behind other text, as in a result
    io::JsonOut o(out);
    o.BeginArray();
    o.KeyedStrings(io::JsonOut::PreparedKeys(names), values);
    o.EndArray();
    std::string want = "[[{";
    for (std::size_t m = 0; m < members; ++m) {
      if (m > 0) want += ',';
      want += json(nameTexts[m]).dump() + ":" + json(values[m]).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    want += "}]";
    ASSERT_EQ(out, want) << n;
  }
}

TEST(CaseReader, RefusesWhatIsNotExactlyOneCase) {
  const std::string bad[] = {
      "{\"design\":{\"cboU1\":\"110\"}}\0junk"s,  // what follows a NUL byte once ran unseen
      "{\"design\":{\"cboU1\":\"1\0\"}}"s,
      "{} {}",
      "{}x",
      "{\"runs\":2,\"runs\":3}",  // a key twice: which one counts is anyone's guess
      "{\"design\":{},\"design\":{\"cboU1\":\"110\"}}",
      "",
      "\"text\"",
  };
  for (const std::string& text : bad) EXPECT_THROW(io::ParseCase(text), io::CaseError) << text;
  EXPECT_NO_THROW(io::ParseCase(" {\"runs\": 2} \n\t"));
}

// The case is refused with a reason that holds `word`.
void ExpectRefusedSaying(const std::string& text, const char* word) {
  try {
    io::ParseCase(text);
    ADD_FAILURE() << "accepted: " << text;
  } catch (const io::CaseError& e) {
    EXPECT_NE(e.reason.find(word), std::string::npos) << text << ": " << e.reason;
  }
}

// A key twice is refused in every object of a case, not only at the top (where the last
// one once won), and a text never holds a NUL, typed raw or as an escape.
TEST(CaseReader, RefusesAKeyTwiceAtAnyDepthAndANulEscape) {
  const struct {
    const char* text;
    const char* word;  // of the message
  } rows[] = {
      {R"({"design":{"cboU1":"220","cboU1":"110"}})", "cboU1"},
      {R"({"design":{"cboU1":"220","cboU2":"12","cboU1":"220"}})", "cboU1"},
      {R"({"cost":{"txtX1":"60","txtX1":"61"}})", "txtX1"},
      {R"({"limits":{"allowed_rise":40,"allowed_rise":60}})", "allowed_rise"},
      {R"({"process":{"interlayer_every":1,"interlayer_every":2}})", "interlayer_every"},
      {R"({"advise":{"best":3,"best":5}})", "best"},
      {R"({"advise":{"flux_grid":{"from":1.2,"to":1.7,"from":1.3}}})", "from"},
      {R"({"advise":{"prices":{"steel":{"11/white":"12","11/white":"13"}}}})", "11/white"},
      {R"({"design":{"Text15":"a\u0000b"}})", "NUL"},
      {R"({"answers":["26\u0000.5"]})", "NUL"},
      {R"({"advise":{"objective":"price\u0000"}})", "NUL"},
      {R"({"advise":{"prices":{"x\u0000":1}}})", "NUL"},
  };
  for (const auto& row : rows) ExpectRefusedSaying(row.text, row.word);
  // The same key in two different objects is two keys.
  EXPECT_NO_THROW(io::ParseCase(R"({"advise":{"flux_grid":{"from":1.25,"to":1.7,"step":0.15},
                                  "prices":{"steel":{"11/white":"12"},"clad":"40"}},"design":{"cboU1":"220"},
                                  "cost":{"txtX1":"60"}})"));
}

// A count of presses below one, and a number no double holds, each say what is wrong with
// them: the first once ran one press, the second was called "not JSON".
TEST(CaseReader, SaysWhyANumberCannotBeUsed) {
  const std::string digits400(400, '7');
  const struct {
    std::string text;
    const char* word;
  } rows[] = {
      {R"({"runs":0})", "至少为 1"},
      {R"({"runs":-3})", "至少为 1"},
      {R"({"limits":{"allowed_rise":1e309}})", "超出范围"},
      {R"({"limits":{"allowed_rise":-1e309}})", "超出范围"},
      {"{\"runs\":" + digits400 + "}", "超出范围"},
      {"{\"advise\":{\"best\":" + digits400 + "}}", "超出范围"},
  };
  for (const auto& row : rows) ExpectRefusedSaying(row.text, row.word);
  EXPECT_EQ(io::ParseCase(R"({"runs":1})").runs, 1);
}

// The window's fields hold 32,767 UTF-16 units; a longer text must be refused on open, not
// shown cut. A character beyond U+FFFF takes two units.
TEST(CaseReader, AFieldTextFitsTheWindowsField) {
  auto design = [](const std::string& text) { return json({{"design", {{"Text15", text}}}}).dump(); };
  EXPECT_NO_THROW(io::ParseCase(design(std::string(io::kMostFieldChars, 'x'))));
  EXPECT_THROW(io::ParseCase(design(std::string(io::kMostFieldChars + 1, 'x'))), io::CaseError);
  std::string han;
  for (std::size_t k = 0; k < io::kMostFieldChars; ++k) han += "电";
  EXPECT_EQ(io::ParseCase(design(han)).book.design[DF::Text15], han);
  std::string pairs;
  for (std::size_t k = 0; k < io::kMostFieldChars / 2 + 1; ++k) pairs += "\xF0\x9F\x98\x80";
  EXPECT_THROW(io::ParseCase(design(pairs)), io::CaseError);
  const std::string cost = json({{"cost", {{"txtX1", std::string(io::kMostFieldChars + 1, '1')}}}}).dump();
  try {
    io::ParseCase(cost);
    ADD_FAILURE() << "a long cost field was accepted";
  } catch (const io::CaseError& e) {
    EXPECT_NE(e.reason.find("txtX1"), std::string::npos) << e.reason;
  }
}

TEST(CaseReader, TooLargeACaseIsRefusedBeforeItIsRead) {
  std::string big = "{\"design\":{\"Text15\":\"" + std::string(16u * 1024 * 1024, ' ') + "\"}}";
  EXPECT_THROW(io::ParseCase(big), io::CaseError);
}

// Compact ASCII cases are read by a quick scan, anything else by the library: both must read
// a text alike. "d\u0065sign" is "design" spelled with an escape, which only the library reads.
TEST(CaseReader, TheQuickScanReadsAsTheLibraryDoes) {
  const std::string texts[] = {
      R"({"design":{"cboU1":"110","cboU2":"12","TxtEI":"48"},"options":["opt8","Opt6"],"answers":["26.5"],"runs":2})",
      R"( {"design" : {"cboU1":"110"} ,"runs":-3 ,"cost":{"txtX1":"60"},"limits":{"allowed_rise":40}} )",
      "{\"design\":{\"cboU2\":\"\"},\r\n\t\"options\":[],\"answers\":[]}",
      R"({"design":{"cboU1":"1","cboU1":"2"}})",
      R"({"design":{},"cost":{"txtX1":"1","txtX1":"2"}})",
      R"({"design":{},"limits":{"allowed_rise":40,"allowed_rise":50}})",
      R"({"design":{},"advise":{"best":3,"best":4}})",
      R"({"design":{"cboU1":"110"},"design":{}})",
      R"({"design":{"nosuch":"1"}})",
      R"({"design":{"cboU1":110}})",
      R"({"design":{"cboU1":["110"]}})",
      R"({"design":[],"runs":2})",
      R"({"design":{},"runs":100001})",
      R"({"design":{},"runs":"2"})",
      R"({"design":{},"runs":01})",
      R"({"design":{},"options":["nosuch"]})",
      R"({"design":{},"answers":[1]})",
      R"({"design":{},"limits":{"allowed_rise":0}})",
      R"({"design":{},"limits":{"nosuch":1}})",
      R"({"design":{},"cost":{"nosuch":"1"}})",
      R"({"design":{},"unknown":1})",
      R"({"design":{"cboU1":"110"})",
      R"({"design":{"cboU1":"110"}},)",
      R"({"design":{"cboU1" "110"}})",
  };
  auto read = [](const std::string& text) -> std::string {
    try {
      const io::Case c = io::ParseCase(text);
      std::string options;
      for (std::size_t f = 0; f < kFrameCount; ++f) options += Def(c.book.design.Selected(static_cast<Frame>(f))).name;
      return json(c.book.design.texts).dump() + options + json(c.book.cost.texts).dump() + json(c.answers).dump() +
             std::to_string(c.runs) + (c.hasCost ? " cost" : "") + (c.hasLimits ? " limits " : "") +
             std::to_string(c.limits.allowedRise);
    } catch (const io::CaseError& e) {
      return "refused: " + e.reason;
    }
  };
  for (const std::string& text : texts) {
    std::string escaped = text;
    escaped.replace(escaped.find("\"design\""), 8, "\"d\\u0065sign\"");
    EXPECT_EQ(read(text), read(escaped)) << text;
  }
  EXPECT_EQ(read(texts[0]).rfind("refused", 0), std::string::npos);
}

// Every field and option is found by its own name and by no other: a name one letter off,
// cut short, run on or in other case is refused.
TEST(CaseReader, FindsFieldsAndOptionsByTheirExactNames) {
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
    const std::string name(DesignFields()[i].name);
    EXPECT_EQ(io::ParseCase(json({{"design", {{name, "7"}}}}).dump()).book.design.texts[i], "7") << name;
  }
  for (std::size_t i = 0; i < kCostFieldCount; ++i) {
    const std::string name(CostFields()[i].name);
    EXPECT_EQ(io::ParseCase(json({{"cost", {{name, "7"}}}}).dump()).book.cost.texts[i], "7") << name;
  }
  for (const OptionDef& o : Options())
    EXPECT_TRUE(io::ParseCase(json({{"options", {std::string(o.name)}}}).dump()).book.design.On(
        *FindOption(o.name)))
        << o.name;
  const char* notFields[] = {"cboU", "cboU22", "cbou2", "CboU2", "txtd1", "txtd100", "TxtEI ", "", "Text15x",
                             "Combo2", "Combo255", "txtRO\\u0000"};
  for (const char* name : notFields)
    EXPECT_THROW(io::ParseCase(std::string(R"({"design":{")") + name + R"(":"1"}})"), io::CaseError) << name;
  for (const char* name : {"opt1", "opt140", "Opt14", "opt"})
    EXPECT_THROW(io::ParseCase(std::string(R"({"options":[")") + name + R"("]})"), io::CaseError) << name;
}

// A batch reuses one case from line to line: nothing of a line may reach the next.
TEST(CaseReader, ARenewedCaseIsANewCase) {
  io::Case reused;
  io::ReadCase(R"({"design":{"cboU1":"110","Text15":"a text too long for a short buffer"},
                   "options":["opt9"],"answers":["1"],"runs":3,"cost":{"txtX1":"5"},
                   "limits":{"allowed_rise":40}})",
               reused);
  reused.book.design.surface.push_back("能绕下");
  reused.book.shared.EI = 48;
  // Every field with a text other than its default: of the default's length, where the
  // renewal copies short texts in place, and longer or shorter.
  const io::Case defaults;
  for (std::size_t i = 0; i < kDesignFieldCount; ++i) {
    const std::size_t n = defaults.book.design.texts[i].size();
    reused.book.design.texts[i].assign(i % 3 == 0 ? n : i % 3 == 1 ? n + 9 : n / 2, 'x');
  }
  for (std::size_t i = 0; i < kCostFieldCount; ++i)
    reused.book.cost.texts[i].assign(defaults.book.cost.texts[i].size(), 'y');
  io::RenewCase(reused);
  io::ReadCase("{}", reused);
  const io::Case fresh = io::ParseCase("{}");
  EXPECT_EQ(reused.book.design, fresh.book.design);
  EXPECT_EQ(reused.book.cost, fresh.book.cost);
  EXPECT_EQ(reused.book.shared, fresh.book.shared);
  EXPECT_EQ(reused.answers, fresh.answers);
  EXPECT_EQ(reused.runs, fresh.runs);
  EXPECT_EQ(reused.hasCost, fresh.hasCost);
  EXPECT_EQ(reused.limits.allowedRise, fresh.limits.allowedRise);
}

}  // namespace
}  // namespace ei

namespace ei {
namespace {

// Each press once copied the grown surface for its undo, so 100,000 presses took minutes.
// Presses that fit, presses refused at a prompt, presses refused at once.
TEST(CaseRuns, ManyPressesTakeLinearTime) {
  const struct {
    const char* caseJson;
    const char* outcome;
    std::size_t surface, prompts;
  } cases[] = {
      {R"({"runs":100000})", "fits", 100000, 0},
      {R"({"design":{"TxtEI":"48","txtH":"0"},"runs":100000})", "refused", 0, 100000},
      {R"({"design":{"cboU1":"x"},"runs":100000})", "refused", 0, 0},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const json r = json::parse(run::RunCaseJson(c.caseJson, "date"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r["outcome"], c.outcome) << c.caseJson;
    EXPECT_EQ(r["surface"].size(), c.surface) << c.caseJson;
    EXPECT_EQ(r["prompts"].size(), c.prompts) << c.caseJson;
    // Well inside the test's time even with the sanitizers; the quadratic undo took minutes.
    EXPECT_LT(seconds, 30) << c.caseJson;
  }
}

}  // namespace
}  // namespace ei
