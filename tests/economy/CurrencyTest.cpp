/*
 * Checks how the player's currency is chosen, how amounts are converted and written, and which
 * payment apps go with a currency. A choice comes from the country code in the preferences, or
 * from the network country when none is stored, and GenCurrency then makes it the current currency
 * for the whole process. The static conversions read that shared choice, so a test using them
 * selects its country first, while ForCountry hands out a separate object and needs no selection.
 */
#include "economy/Currency.h"

#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "support/SdkFixture.h"

namespace {

using currency::Currency;

// The choice is reported to the SDK, so the desktop bridge is started first.
class CurrencyTest : public ::testing::Test {
 protected:
  testsupport::SdkFixture sdkSide;
};

// The code is stored as it was given, "br" in lower case, and is already saved when GenCurrency
// returns. Only an empty network country falls back to US.
TEST_F(CurrencyTest, FirstUseStoresTheNetworkCountryOrUS) {
  auto prefs = engine::Preferences::OpenInMemory();
  auto& brl = Currency::GenCurrency("br", *prefs);
  EXPECT_EQ(brl.Abbr, "BRL");
  EXPECT_EQ(brl.CountryCode, "br");
  EXPECT_EQ(prefs->GetString(Currency::kCountryCodeKey), "br");
  EXPECT_FALSE(prefs->HasUnsavedChanges());
  EXPECT_EQ(&Currency::GetCurrency(), &brl);

  auto fresh = engine::Preferences::OpenInMemory();
  EXPECT_EQ(Currency::GenCurrency("", *fresh).Abbr, "USD");
  EXPECT_EQ(fresh->GetString(Currency::kCountryCodeKey), "US");
}

TEST_F(CurrencyTest, StoredCodeWinsAndUnknownCountriesShowDollarsUnderTheirOwnCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"FR", "EUR"}, {"SE", "EUR"}, {"hr", "EUR"}, {"GB", "GBP"}, {"VN", "VND"}, {"MX", "MXN"}, {"ZZ", "USD"}};
  for (auto [stored, abbr] : cases) {
    auto prefs = engine::Preferences::OpenInMemory();
    prefs->SetString(Currency::kCountryCodeKey, stored);
    prefs->Save();
    // The network country ID is passed each time and must lose to the stored code.
    auto& c = Currency::GenCurrency("ID", *prefs);
    EXPECT_EQ(c.Abbr, abbr) << stored;
    EXPECT_EQ(c.CountryCode, stored);
  }
  auto unknown = Currency::ForCountry("ZZ");
  EXPECT_NE(dynamic_cast<currency::CurrencyDef*>(unknown.get()), nullptr);
  // The fallback is the dollar at rate 1 with three decimals, but it keeps ZZ, so the player's
  // real code is not replaced by US.
  EXPECT_EQ(unknown->ToString(), "Currency:> [美元,Symbol:$,CountryCode:ZZ,ExchangeRate:1,KeepPointCount:3]");
}

TEST_F(CurrencyTest, MoneyIsCutDownToTheCurrencyDecimals) {
  struct Case {
    const char* country;
    double money;
    double rated;
    const char* trimmed;
    const char* full;
  };
  // Amounts are cut, not rounded: 1234.5678 dollars give 1234.567, where rounding would give
  // 1234.568. The trimmed text drops trailing zeros and thousands separators, the full text keeps
  // both, as in 2.5 against 2.500.
  const Case cases[] = {
      {"ID", 1.23456, 17283, "17283", "17,283"},
      {"AU", 1.23456, 1.4814, "1.4814", "1.4814"},
      {"US", 2.5, 2.5, "2.5", "2.500"},
      {"US", 1234.5678, 1234.567, "1234.567", "1,234.567"},
      {"VN", 100, 2300000, "2300000", "2,300,000"},
      {"IN", 0.1, 7, "7", "7.00"},
      {"US", 0, 0, "0", "0.000"},
  };
  for (const auto& c : cases) {
    auto cur = Currency::ForCountry(c.country);
    EXPECT_DOUBLE_EQ(cur->RateMoney(c.money), c.rated) << c.country << " " << c.money;
    EXPECT_EQ(cur->RateMoneyString(c.money, true), c.trimmed) << c.country << " " << c.money;
    EXPECT_EQ(cur->RateMoneyString(c.money, false), c.full) << c.country << " " << c.money;
  }
  auto prefs = engine::Preferences::OpenInMemory();
  prefs->SetString(Currency::kCountryCodeKey, "PH");
  // ToRateMoneySymbolString and UnRateMoney take no currency, so PH has to be the current one
  // first. The pair shows a rate of 50: 1.5 becomes 75 and 75 goes back to 1.5.
  Currency::GenCurrency("", *prefs);
  EXPECT_EQ(Currency::ToRateMoneySymbolString(1.5), "₱75");
  EXPECT_DOUBLE_EQ(Currency::UnRateMoney(75.0), 1.5);
}

TEST_F(CurrencyTest, FirstReadChoosesFromTheNetworkCountryAndTellsTheSdk) {
  auto prefs = engine::Preferences::OpenInMemory();
  Orvane::EngineAccess::Use(prefs.get(), &sdkSide.device);
  // The choice is static and outlives each test, so the first read can be observed only if no
  // earlier test in the process has made one.
  if (Currency::HasCurrency()) GTEST_SKIP() << "a currency was chosen earlier in this process";
  EXPECT_EQ(Currency::GetSymbol(), "$");  // the desktop bridge reports the network country US
  EXPECT_EQ(prefs->GetString(Currency::kCountryCodeKey), "US");
  Orvane::EngineAccess::Use(nullptr, nullptr);
}

TEST(PayApp, NamesInputTypesAndOrderedLists) {
  // The lookup hands back the shared static entry, so apps can be compared by address; an unlisted
  // name gives null.
  const PayApp* paypal = PayApp::NameToPayApp("PayPal");
  ASSERT_NE(paypal, nullptr);
  EXPECT_EQ(paypal, &PayApp::PayPal);
  EXPECT_EQ(paypal->InputType, PayApp::ACCOUNT);
  EXPECT_EQ(paypal->logoUrl, "ui://SRedeem/logo_PayPal");
  EXPECT_EQ(paypal->iconUrl, "ui://SRedeem/icon_PayPal");
  EXPECT_EQ(PayApp::NameToPayApp("Venmo"), nullptr);
  EXPECT_EQ(PayApp::All().size(), 46u);
  EXPECT_EQ(PayApp::MobileCarriersBalance.InputType, PayApp::TEL);
  EXPECT_EQ(PayApp::Messenger.InputType, PayApp::ACCOUNT);
  EXPECT_EQ(PayApp::PAGBANK.ToString(), "PAGBANK,2");
  EXPECT_EQ(PayApp::PIX.InputType, PayApp::PIX_ACCOUNT);

  auto brl = Currency::ForCountry("BR");
  ASSERT_EQ(brl->PayApps.size(), 10u);
  // First and last entry pin the order of the list as well as its content.
  EXPECT_EQ(brl->PayApps.front()->Name, "Nubank");
  EXPECT_EQ(brl->PayApps.back()->Name, "CashApp");
  for (const auto* list : {&PayAppSort::SortA, &PayAppSort::SortB, &PayAppSort::SortC, &PayAppSort::SortD,
                           &PayAppSort::SortE, &PayAppSort::SortIDR, &PayAppSort::SortPHP, &PayAppSort::SortTHB,
                           &PayAppSort::SortBRL}) {
    EXPECT_EQ(list->size(), 10u);
  }
}

}  // namespace
