/*
 * Converts wallet cash into a country's money and keeps the one Currency in use. GetCurrency
 * creates it on first use: GenCurrency settles the country code, ForCountry finds the matching
 * class, and Adopt stores the object in the session and reports it to the SDK. RateMoney converts
 * and cuts an amount, and RateMoneyString writes the result trimmed or grouped. In test mode a
 * button on the top layer steps through test countries along the same GenCurrency path.
 */
#include "economy/Currency.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/CsText.h"
#include "framework/EngineAccess.h"
#include "framework/SJsonFields.h"
#include "framework/STopUILayer.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "sdk/Sdk.h"
#include "ui/Event.h"
#include "ui/Stage.h"
#include "ui/Text.h"
#include "ui/Widgets.h"

namespace currency {
namespace {

bool SameCode(const std::string& a, std::string_view b) { return sjson::EqualsIgnoreCase(a, b); }

// The value written with exactly `decimals` decimals (rounded at the last one).
std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// Puts a comma after a digit when the integer digits still to its right are a non-zero multiple of
// 3, so sign and decimals stay ungrouped: "-1234567.80" becomes "-1,234,567.80".
std::string Grouped(const std::string& fixed) {
  size_t start = fixed[0] == '-' ? 1 : 0;
  size_t dot = fixed.find('.');
  size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
  std::string out = fixed.substr(0, start);
  for (size_t i = start; i < intEnd; ++i) {
    out += fixed[i];
    size_t left = intEnd - i - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  out += fixed.substr(intEnd);
  return out;
}

// Cuts zeros only behind a decimal point, so "100" stays as it is, while "12.500" becomes "12.5"
// and "12.000" loses its point too and becomes "12".
std::string Trimmed(std::string fixed) {
  if (fixed.find('.') != std::string::npos) {
    while (fixed.back() == '0') fixed.pop_back();
    if (fixed.back() == '.') fixed.pop_back();
  }
  // Negative zero prints as "-0.000", which the cut above leaves as "-0"; it is shown without the
  // sign.
  if (fixed == "-0") fixed = "0";
  return fixed;
}

}  // namespace

Currency::Currency(std::string name, std::string symbol, double exchangeRate, int keepPointCount,
                   std::vector<const PayApp*> payApps, std::string abbr)
    : KeepPointCount(static_cast<std::int16_t>(keepPointCount)),
      Name(std::move(name)),
      Symbol(std::move(symbol)),
      Abbr(std::move(abbr)),
      ExchangeRate(exchangeRate),
      PayApps(std::move(payApps)) {}

std::string Currency::ToString() const {
  return "Currency:> [" + Name + ",Symbol:" + Symbol + ",CountryCode:" + CountryCode +
         ",ExchangeRate:" + Orvane::CsText(ExchangeRate) + ",KeepPointCount:" + std::to_string(KeepPointCount) + "]";
}

// Scales by 10^KeepPointCount, floors and scales back, so further decimals are dropped and not
// rounded up: at rate 1 with 3 decimals, 1.2345 gives floor(1234.5) / 1000 = 1.234. floor goes
// towards minus infinity, so -1.2345 gives -1.235.
double Currency::RateMoney(double money) const {
  double scale = std::pow(10.0, KeepPointCount);
  return std::floor(ExchangeRate * money * scale) / scale;
}

// Fixed gets the same number of decimals RateMoney cut to, so it only writes the digits. At rate
// 14000 with 0 decimals, 0.25 gives "3500" trimmed and "3,500" grouped.
std::string Currency::RateMoneyString(double money, bool trim) const {
  std::string fixed = Fixed(RateMoney(money), KeepPointCount);
  return trim ? Trimmed(fixed) : Grouped(fixed);
}

// Slot is local to this function, so its session entry is reached only through here. The pointer
// is null until Adopt has run.
std::unique_ptr<Currency>& Currency::Current() {
  struct Slot {
    std::unique_ptr<Currency> current;
  };
  return Orvane::Session::Current().Get<Slot>().current;
}

bool Currency::HasCurrency() { return Current() != nullptr; }

// The button comes after GenCurrency because RefreshTestButton writes nothing while there is no
// current currency. Later calls skip the block and return the stored object.
Currency& Currency::GetCurrency() {
  if (!Current()) {
    GenCurrency(sdk::Sdk::GetNetCountryCode(), Orvane::EngineAccess::Prefs());
    InitTestModeBtn();
  }
  return *Current();
}

// Builds one object of each candidate class and moves the first match out; the others are
// destroyed on return. The classes' country codes do not overlap, so their order does not matter.
// A new class must be added here to be found.
std::unique_ptr<Currency> Currency::ForCountry(const std::string& code) {
  std::unique_ptr<Currency> candidates[] = {
      std::make_unique<CurrencyUSD>(), std::make_unique<CurrencyAUD>(), std::make_unique<CurrencyBRL>(),
      std::make_unique<CurrencyCAD>(), std::make_unique<CurrencyEUR>(), std::make_unique<CurrencyGBP>(),
      std::make_unique<CurrencyIDR>(), std::make_unique<CurrencyINR>(), std::make_unique<CurrencyJPY>(),
      std::make_unique<CurrencyMAX>(), std::make_unique<CurrencyMYR>(), std::make_unique<CurrencyPHP>(),
      std::make_unique<CurrencyRUB>(), std::make_unique<CurrencyTHB>(), std::make_unique<CurrencyVND>()};
  std::unique_ptr<Currency> chosen;
  for (auto& candidate : candidates) {
    if (candidate->MathCountry(code)) {
      chosen = std::move(candidate);
      break;
    }
  }
  if (!chosen) chosen = std::make_unique<CurrencyDef>();
  // The code is kept as passed in, also for the fallback: "ZZ" gives US dollars with CountryCode
  // "ZZ".
  chosen->CountryCode = code;
  return chosen;
}

// Replacing the session's currency destroys the former object, so references got earlier from
// GetCurrency, GetSymbol or GetPayApps end here and must be fetched again.
Currency& Currency::Adopt(const std::string& code) {
  Current() = ForCountry(code);
  Currency& chosen = *Current();
  sdk::Sdk::SetAppCurrency(chosen.Symbol, static_cast<float>(chosen.ExchangeRate), chosen.KeepPointCount);
  if (sdk::Sdk::NeedLog()) engine::Log::Info(chosen.ToString());
  return chosen;
}

// [SECTION] Test overlay

namespace {

// The session's test button and the next test country it shows.
struct TestOverlay {
  ui::Ref<ui::Button> button;
  int index = -1;
};
TestOverlay& Overlay() { return Orvane::Session::Current().Get<TestOverlay>(); }

}  // namespace

const std::vector<std::string>& Currency::TestCodes() {
  static const std::vector<std::string> codes = {"AU", "BR", "CA", "DE", "GB", "ID", "IN", "JP",
                                                 "MX", "MY", "PH", "RU", "TH", "US", "VN"};
  return codes;
}

void Currency::InitTestModeBtn() {
  if (!Orvane::Util::IsTestMode) {
    Orvane::Util::LogDebugValues("InitTestModeBtn", std::string("测试模式没开-不创建按钮"));
    return;
  }
  if (Overlay().button.alive()) {
    Orvane::Util::LogDebugValues("InitTestModeBtn", std::string("有按钮存在-不再创建"));
    return;
  }
  ui::Component* layer = Orvane::STopUILayer::instance();
  auto* button = ui::Create<ui::Button>();
  button->SetName("CurrencyTestBtn");
  button->SetSize(150, 50);
  button->SetSortingOrder(10000);
  // Bottom left, 5 units above the lower edge: on a layer 1000 high, y is 1000 - 50 - 5 = 945.
  button->SetXY(2, layer->height() - 50 - 5);

  auto* back = ui::Create<ui::Graph>();
  back->DrawRect(150, 50, 0, ui::Color::Black(), ui::Color{0.f, 0.f, 0.f, 0.3f});
  back->SetTouchable(false);
  button->AddChild(back);

  auto* label = ui::Create<ui::TextField>();
  label->SetName("title");
  label->SetSize(150, 50);
  label->SetFontSize(30);
  label->SetColor(ui::Color{1.f, 0.f, 1.f, 1.f});
  label->SetAlign(ui::AlignType::Right);
  label->SetVerticalAlign(ui::VertAlignType::Middle);
  label->SetTouchable(false);
  button->AddChild(label);

  layer->AddChild(button);
  button->AddRelation(layer, ui::RelationType::Left_Left);
  button->AddRelation(layer, ui::RelationType::Bottom_Bottom);
  button->On(ui::Events::TouchEnd).Add([] { SwitchCurrency(); });
  Overlay().button = button;
  RefreshTestButton();
}

void Currency::RefreshTestButton() {
  ui::Button* button = Overlay().button.get();
  if (button == nullptr || !Current()) return;
  if (auto* label = button->GetChild("title")) label->SetText("货币=" + Current()->CountryCode);
}

// The first tap starts at the current country's place in TestCodes, or at 0 when it is not listed,
// and the index moves on by one per tap. With "GB" current (index 4) the taps choose GB, ID, IN
// and so on; after "VN" (14) the index 15 wraps to 0, "AU".
void Currency::SwitchCurrency() {
  const auto& codes = TestCodes();
  if (Overlay().index < 0) {
    Overlay().index = 0;
    const std::string current = Current() ? Current()->CountryCode : std::string();
    for (size_t i = 0; i < codes.size(); ++i) {
      if (SameCode(current, codes[i])) {
        Overlay().index = static_cast<int>(i);
        break;
      }
    }
  }
  if (Overlay().index >= static_cast<int>(codes.size())) Overlay().index = 0;
  const std::string code = codes[static_cast<size_t>(Overlay().index)];
  ++Overlay().index;
  engine::Preferences& prefs = Orvane::EngineAccess::Prefs();
  // The new code must be stored before GenCurrency runs, because a stored code wins over its
  // argument; otherwise the old country would be chosen again.
  prefs.SetString(kCountryCodeKey, code);
  prefs.Save();
  GenCurrency(code, prefs);
  RefreshTestButton();
}

// [SECTION] The currencies

CurrencyUSD::CurrencyUSD() : Currency("美元", "$", 1, 3, PayAppSort::SortA, "USD") {}
bool CurrencyUSD::MathCountry(const std::string& c) const { return SameCode(c, "US"); }

CurrencyAUD::CurrencyAUD() : Currency("澳元", "A$", 1.2, 4, PayAppSort::SortB, "AUD") {}
bool CurrencyAUD::MathCountry(const std::string& c) const { return SameCode(c, "AU"); }

CurrencyBRL::CurrencyBRL() : Currency("巴西雷亚尔", "R$", 6, 3, PayAppSort::SortBRL, "BRL") {}
bool CurrencyBRL::MathCountry(const std::string& c) const { return SameCode(c, "BR"); }

CurrencyCAD::CurrencyCAD() : Currency("加元", "C$", 1.2, 4, PayAppSort::SortA, "CAD") {}
bool CurrencyCAD::MathCountry(const std::string& c) const { return SameCode(c, "CA"); }

CurrencyEUR::CurrencyEUR() : Currency("欧元", "€", 0.8, 4, PayAppSort::SortB, "EUR") {}
// A plain search through the codes shown in euros. A country that no class matches, such as "CH",
// falls to CurrencyDef in ForCountry.
bool CurrencyEUR::MathCountry(const std::string& c) const {
  static const char* const kCodes[] = {"DE", "FR", "IT", "NL", "BE", "LU", "IE", "GR", "ES", "PT", "AT", "FI", "LT",
                                       "LV", "EE", "SK", "SI", "MT", "CY", "SE", "PL", "HU", "RO", "BG", "HR"};
  for (const char* code : kCodes) {
    if (SameCode(c, code)) return true;
  }
  return false;
}

CurrencyGBP::CurrencyGBP() : Currency("英镑", "£", 0.8, 4, PayAppSort::SortA, "GBP") {}
bool CurrencyGBP::MathCountry(const std::string& c) const { return SameCode(c, "GB"); }

// With 0 decimals only whole units are shown: 0.0001 of the cash unit is 1.4 and reads "Rp1".
CurrencyIDR::CurrencyIDR() : Currency("印尼卢比", "Rp", 14000, 0, PayAppSort::SortIDR, "IDR") {}
bool CurrencyIDR::MathCountry(const std::string& c) const { return SameCode(c, "ID"); }

CurrencyINR::CurrencyINR() : Currency("印度卢比", "Rs", 70, 2, PayAppSort::SortA, "INR") {}
bool CurrencyINR::MathCountry(const std::string& c) const { return SameCode(c, "IN"); }

CurrencyJPY::CurrencyJPY() : Currency("日元", "¥", 105, 3, PayAppSort::SortC, "JPY") {}
bool CurrencyJPY::MathCountry(const std::string& c) const { return SameCode(c, "JP"); }

CurrencyMAX::CurrencyMAX() : Currency("墨西哥元", "MX$", 20, 2, PayAppSort::SortD, "MXN") {}
bool CurrencyMAX::MathCountry(const std::string& c) const { return SameCode(c, "MX"); }

CurrencyMYR::CurrencyMYR() : Currency("马来西亚林吉特", "RM", 4, 3, PayAppSort::SortB, "MYR") {}
bool CurrencyMYR::MathCountry(const std::string& c) const { return SameCode(c, "MY"); }

CurrencyPHP::CurrencyPHP() : Currency("菲律宾比索", "₱", 50, 2, PayAppSort::SortPHP, "PHP") {}
bool CurrencyPHP::MathCountry(const std::string& c) const { return SameCode(c, "PH"); }

CurrencyRUB::CurrencyRUB() : Currency("俄罗斯卢布", "RUB", 75, 3, PayAppSort::SortE, "RUB") {}
bool CurrencyRUB::MathCountry(const std::string& c) const { return SameCode(c, "RU"); }

CurrencyTHB::CurrencyTHB() : Currency("泰铢", "฿", 30, 2, PayAppSort::SortTHB, "THB") {}
bool CurrencyTHB::MathCountry(const std::string& c) const { return SameCode(c, "TH"); }

CurrencyVND::CurrencyVND() : Currency("越南盾", "₫", 23000, 0, PayAppSort::SortB, "VND") {}
bool CurrencyVND::MathCountry(const std::string& c) const { return SameCode(c, "VN"); }

}  // namespace currency
