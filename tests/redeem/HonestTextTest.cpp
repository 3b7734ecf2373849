// Nothing in this game pays anyone: a redeem spends in-game gold, diamonds or chips on this
// device. Every text it ships (the language table, the level text tables and the texts
// authored in the UI packages) is read here, and any wording that promises a payout, a
// withdrawal or days until money arrives fails the test, in every language we ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Shipped {
  std::string where;  // file and key or field
  std::string text;
};

nlohmann::json Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return nlohmann::json::parse(s.str());
}

// Every string value under the given object keys, anywhere in the document.
void CollectFields(const nlohmann::json& j, const std::string& file, const std::vector<std::string>& fields,
                   std::vector<Shipped>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.value().is_string() && std::find(fields.begin(), fields.end(), it.key()) != fields.end())
        out.push_back({file + " " + it.key(), it.value().get<std::string>()});
      else
        CollectFields(it.value(), file, fields, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectFields(v, file, fields, out);
  }
}

std::vector<Shipped> ShippedTexts() {
  const fs::path assets = BT_ASSETS_DIR;
  std::vector<Shipped> out;
  for (const auto& row : Read(assets / "config/language_config.json")) {
    if (!row.is_object() || !row.contains("textKey")) continue;
    const std::string key = row["textKey"].get<std::string>();
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key() != "textKey" && it.value().is_string())
        out.push_back({"language table " + key + " (" + it.key() + ")", it.value().get<std::string>()});
  }
  CollectFields(Read(assets / "config/InfoQuestion.json"), "InfoQuestion.json",
                {"_strQuestion", "_strTips", "_strQuestion2", "_strTips2"}, out);
  for (const auto& entry : fs::directory_iterator(assets / "ui")) {
    if (entry.path().extension() != ".json") continue;
    CollectFields(Read(entry.path()), "ui/" + entry.path().filename().string(), {"text", "prompt", "title"}, out);
  }
  return out;
}

// Wordings that promise money: a payout or cash-out, a withdrawal, being paid, real money,
// or a number of days until something arrives. Negations ("nothing is paid") pass. The
// Arabic verb alone also means "drag", so its money phrases are listed.
const std::vector<std::string>& PromisePhrases() {
  static const std::vector<std::string> all = {
      // English (matched on the lower-cased text)
      "withdraw", "cash out", "cash-out", "cashout", "cash back", "cashback", "payout", "pay out", "pay-out",
      "will be paid", "you'll be paid", "to be paid", "get paid", "real money", "real cash", "to your account",
      "into your account", "to your bank", "to your wallet", "paypal",
      // French
      "retrait", "retirer", "encaiss", "versement", "vous serez payé", "vous allez être payé", "argent réel",
      "argent véritable",
      // Arabic
      "سحب الأموال", "سحب الأرباح", "سحب النقود", "سحب المال", "سحب رصيد", "سحب نقدي", "صرف الأموال", "صرف الأرباح",
      "أموال حقيقية", "نقود حقيقية", "سيتم الدفع", "سيُدفع لك", "سيدفع لك", "تحويل إلى حسابك", "تحويل الى حسابك"};
  return all;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::string word;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == ',' || c == '.' || c == ':' || c == ';' || c == '(' || c == ')') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

bool IsCount(const std::string& w) {
  if (w.empty()) return false;
  for (char c : w)
    if (!((c >= '0' && c <= '9') || c == '-')) return false;
  return w.front() != '-';
}

// "within 3 days", "in 1-3 business days", "sous 5 jours", "خلال 3 أيام".
bool PromisesDays(const std::vector<std::string>& words) {
  static const std::vector<std::string> before = {"within", "in", "after", "sous", "dans", "en", "après", "خلال"};
  static const std::vector<std::string> fillers = {"business", "working", "ouvrés", "ouvrables"};
  static const std::vector<std::string> days = {"day", "days", "jour", "jours", "أيام", "يوم", "يومًا"};
  auto in = [](const std::vector<std::string>& list, const std::string& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
  };
  for (std::size_t i = 1; i + 1 < words.size(); ++i) {
    if (!IsCount(words[i]) || !in(before, words[i - 1])) continue;
    std::size_t j = i + 1;
    while (j < words.size() && in(fillers, words[j])) ++j;
    if (j < words.size() && in(days, words[j])) return true;
  }
  return false;
}

// The first promise the text makes, or "".
std::string Promise(const std::string& text) {
  const std::string lower = Lower(text);
  for (const std::string& phrase : PromisePhrases())
    if (lower.find(phrase) != std::string::npos) return phrase;
  return PromisesDays(Words(lower)) ? "days until a payment" : "";
}

TEST(HonestTexts, PatternsCatchPromisesAndLetNegationsPass) {
  struct Case {
    const char* text;
    bool promise;
  };
  const Case cases[] = {
      {"Withdraw your earnings", true},
      {"Cash out now", true},
      {"Your payout arrives in 3 days", true},
      {"You will be paid within 1-3 business days", true},
      {"Retrait sous 3 jours", true},
      {"Vous serez payé", true},
      {"سحب الأموال إلى حسابك", true},
      {"يصل خلال 3 أيام", true},
      {"Nothing is paid out or delivered.", false},
      {"Redeems are recorded on this device only. Nothing is paid, sent or delivered.", false},
      {"Rien n'est payé ni livré.", false},
      {"لا يُدفع أي شيء.", false},
      {"اسحب التفاحة إلى الحفرة", false},
      {"Come back tomorrow", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Promise(c.text).empty(), c.promise) << c.text;
  }
}

TEST(HonestTexts, NoShippedTextPromisesAPayout) {
  const std::vector<Shipped> texts = ShippedTexts();
  ASSERT_GT(texts.size(), 100u) << "the shipped texts were not found";
  for (const Shipped& s : texts) EXPECT_EQ(Promise(s.text), "") << s.where << ": " << s.text;
}

}  // namespace
