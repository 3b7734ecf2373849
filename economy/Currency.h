#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/PayApp.h"

namespace currency {

// The country currency in which cash amounts are shown: symbol, exchange rate from the
// wallet's cash unit, number of decimals and the ordered payout apps. One is current for the
// whole process, chosen once from the country code stored on first use.
class Currency {
 public:
  static constexpr const char* kCountryCodeKey = "_CurrencyCountryCode";

  Currency(std::string name, std::string symbol, double exchangeRate, int keepPointCount,
           std::vector<const PayApp*> payApps, std::string abbr);
  virtual ~Currency() = default;

  // Whether this currency is the one of that country (codes compare without case).
  virtual bool MathCountry(const std::string& countryCode) const = 0;
  virtual std::string ToString() const;

  void SetCountryCode(const std::string* countryCode) {
    if (countryCode) CountryCode = *countryCode;
  }
  std::string ToSymbolString(const std::string& money) const { return Symbol + money; }

  // The amount in this currency, cut down to its decimals.
  double RateMoney(double money) const;
  // RateMoney written without trailing zeros and group separators when trim, else with
  // thousands grouped by "," and exactly KeepPointCount decimals.
  std::string RateMoneyString(double money, bool trim = true) const;

  std::int16_t KeepPointCount = 3;
  std::string Name;
  std::string CountryCode;
  std::string Symbol;
  std::string Abbr;
  double ExchangeRate = 1;
  std::vector<const PayApp*> PayApps;

  // [SECTION] The current currency

  // The current currency; on first use it is chosen by GenCurrency from the native SDK's
  // network country and the engine's preference store.
  static Currency& GetCurrency();
  static bool HasCurrency();
  static const std::string& GetSymbol() { return GetCurrency().Symbol; }
  static const std::string& GetCountryCode() { return GetCurrency().CountryCode; }
  static const std::vector<const PayApp*>& GetPayApps() { return GetCurrency().PayApps; }
  static double ToRateMoney(double money) { return GetCurrency().RateMoney(money); }
  static float ToRateMoney(float money) { return static_cast<float>(ToRateMoney(static_cast<double>(money))); }
  static double ToRateMoney(int money) { return ToRateMoney(static_cast<double>(money)); }
  static double UnRateMoney(double money) { return money / GetCurrency().ExchangeRate; }
  static std::string ToRateMoneyString(double money, bool trim = true) {
    return GetCurrency().RateMoneyString(money, trim);
  }
  static std::string ToRateMoneySymbolString(double money, bool trim = true) {
    return GetCurrency().Symbol + ToRateMoneyString(money, trim);
  }

  // Chooses the current currency. The country code stored under "_CurrencyCountryCode" wins;
  // when none is stored, `code` (or "US" when it is empty) is stored and the store saved.
  // The choice is reported to the native SDK. `P` has the operations of engine::Preferences.
  // Returns the new current currency.
  template <class P>
  static Currency& GenCurrency(const std::string& code, P& prefs) {
    std::string chosen = prefs.GetString(kCountryCodeKey, "");
    if (chosen.empty()) {
      chosen = code.empty() ? "US" : code;
      prefs.SetString(kCountryCodeKey, chosen);
      prefs.Save();
    }
    return Adopt(chosen);
  }

  // The currency of a country code: the first class that matches, else US dollars (which
  // keep the unknown code as their CountryCode).
  static std::unique_ptr<Currency> ForCountry(const std::string& code);

 private:
  static Currency& Adopt(const std::string& code);
  static std::unique_ptr<Currency>& Current();
};

#define BT_DECLARE_CURRENCY(Class)                                 \
  class Class : public Currency {                                  \
   public:                                                         \
    Class();                                                       \
    bool MathCountry(const std::string& countryCode) const override; \
  };

BT_DECLARE_CURRENCY(CurrencyUSD)
BT_DECLARE_CURRENCY(CurrencyAUD)
BT_DECLARE_CURRENCY(CurrencyBRL)
BT_DECLARE_CURRENCY(CurrencyCAD)
BT_DECLARE_CURRENCY(CurrencyEUR)
BT_DECLARE_CURRENCY(CurrencyGBP)
BT_DECLARE_CURRENCY(CurrencyIDR)
BT_DECLARE_CURRENCY(CurrencyINR)
BT_DECLARE_CURRENCY(CurrencyJPY)
BT_DECLARE_CURRENCY(CurrencyMAX)
BT_DECLARE_CURRENCY(CurrencyMYR)
BT_DECLARE_CURRENCY(CurrencyPHP)
BT_DECLARE_CURRENCY(CurrencyRUB)
BT_DECLARE_CURRENCY(CurrencyTHB)
BT_DECLARE_CURRENCY(CurrencyVND)

#undef BT_DECLARE_CURRENCY

// Shown for a country no other currency matches: US dollars.
class CurrencyDef : public CurrencyUSD {};

}  // namespace currency
