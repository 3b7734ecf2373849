/*
 * Defines the payout services as constants, finds one by name and lists them in a fixed order for
 * each currency group. An entry holds only a name, the kind of account to ask for and two picture
 * addresses; no payment is made here. The lists and the lookup share pointers to the same
 * constants, so an app can be compared by address and must not be freed.
 */
#include "economy/PayApp.h"

#include <map>

PayApp::PayApp(std::string name, int inputType)
    : Name(std::move(name)), InputType(inputType), logoUrl(GetLogoUrl(Name)), iconUrl(GetIconUrl(Name)) {}

// Phone-number wallets first; PAGBANK pays to an e-mail address and PIX to a PIX key.
const PayApp PayApp::DANA{"DANA", TEL};
const PayApp PayApp::OVO{"OVO", TEL};
const PayApp PayApp::GCASH{"GCASH", TEL};
const PayApp PayApp::PAYMAYA{"PAYMAYA", TEL};
const PayApp PayApp::GRABPAY{"GRABPAY", TEL};
const PayApp PayApp::COINS{"COINS", TEL};
const PayApp PayApp::Easypaisa{"Easypaisa", TEL};
const PayApp PayApp::Jazzcash{"Jazzcash", TEL};
const PayApp PayApp::YooMoney{"YooMoney", TEL};
const PayApp PayApp::MobileCarriersBalance{"MobileCarriersBalance", TEL};
// From here on ACCOUNT is the rule, with two entries that differ.
const PayApp PayApp::Messenger{"Messenger", ACCOUNT};
const PayApp PayApp::CashApp{"CashApp", ACCOUNT};
const PayApp PayApp::Tez{"Tez", ACCOUNT};
const PayApp PayApp::PayPal{"PayPal", ACCOUNT};
const PayApp PayApp::Coinbase{"Coinbase", ACCOUNT};
const PayApp PayApp::BancoInter{"BancoInter", ACCOUNT};
const PayApp PayApp::Nubank{"Nubank", ACCOUNT};
const PayApp PayApp::LinePay{"LinePay", ACCOUNT};
const PayApp PayApp::Alipay{"Alipay", ACCOUNT};
const PayApp PayApp::Sberbank{"Sberbank", ACCOUNT};
const PayApp PayApp::PromptPay{"PromptPay", ACCOUNT};
const PayApp PayApp::TrueMoney{"TrueMoney", ACCOUNT};
const PayApp PayApp::AirPay{"AirPay", ACCOUNT};
const PayApp PayApp::Paysbuy{"Paysbuy", ACCOUNT};
// Case matters: the text is both the lookup key and the picture suffix, so "gopay" is found and
// "GOPAY" is not.
const PayApp PayApp::gopay{"gopay", ACCOUNT};
const PayApp PayApp::XLTunai{"XLTunai", ACCOUNT};
const PayApp PayApp::smartfren{"smartfren", ACCOUNT};
const PayApp PayApp::Shopeepay{"Shopeepay", ACCOUNT};
const PayApp PayApp::AIfamart{"AIfamart", ACCOUNT};
const PayApp PayApp::Kredivo{"Kredivo", ACCOUNT};
const PayApp PayApp::MBBank{"MBBank", ACCOUNT};
const PayApp PayApp::MoMo{"MoMo", ACCOUNT};
const PayApp PayApp::ATMBCA{"ATMBCA", ACCOUNT};
const PayApp PayApp::BitCoins{"BitCoins", ACCOUNT};
const PayApp PayApp::PAGBANK{"PAGBANK", EMAIL};
const PayApp PayApp::PagSeguro{"PagSeguro", ACCOUNT};
// ToString writes this entry as "PIX,6", the number being its input type.
const PayApp PayApp::PIX{"PIX", PIX_ACCOUNT};
const PayApp PayApp::Amazon{"Amazon", ACCOUNT};
const PayApp PayApp::BluePay{"BluePay", ACCOUNT};
const PayApp PayApp::Boleto{"Boleto", ACCOUNT};
const PayApp PayApp::DOKUWallet{"DOKUWallet", ACCOUNT};
const PayApp PayApp::DragonPay{"DragonPay", ACCOUNT};
const PayApp PayApp::iPay88{"iPay88", ACCOUNT};
const PayApp PayApp::Paytm{"Paytm", ACCOUNT};
const PayApp PayApp::RecargaPay{"RecargaPay", ACCOUNT};
const PayApp PayApp::WaliPay{"WaliPay", ACCOUNT};

// Kept by hand: a constant declared but not added here would never be found by NameToPayApp, which
// builds its table from this list.
const std::vector<const PayApp*>& PayApp::All() {
  static const std::vector<const PayApp*> all = {
      &DANA,     &OVO,        &GCASH,     &PAYMAYA,   &GRABPAY,    &COINS,     &Easypaisa, &Jazzcash,
      &YooMoney, &MobileCarriersBalance,  &Messenger, &CashApp,    &Tez,       &PayPal,    &Coinbase,
      &BancoInter, &Nubank,   &LinePay,   &Alipay,    &Sberbank,   &PromptPay, &TrueMoney, &AirPay,
      &Paysbuy,  &gopay,      &XLTunai,   &smartfren, &Shopeepay,  &AIfamart,  &Kredivo,   &MBBank,
      &MoMo,     &ATMBCA,     &BitCoins,  &PAGBANK,   &PagSeguro,  &PIX,       &Amazon,    &BluePay,
      &Boleto,   &DOKUWallet, &DragonPay, &iPay88,    &Paytm,      &RecargaPay, &WaliPay};
  return all;
}

const PayApp* PayApp::NameToPayApp(const std::string& name) {
  // Built at the first call and kept. It copies each Name, so that call must come after the
  // constants above are constructed, not from another file's static initialiser. All needs only
  // their addresses and has no such limit.
  static const std::map<std::string, const PayApp*> map = [] {
    std::map<std::string, const PayApp*> m;
    // If two apps shared a name, emplace would keep the one that comes first in All.
    for (const PayApp* app : All()) m.emplace(app->Name, app);
    return m;
  }();
  auto it = map.find(name);
  // The match is exact, and an unknown name yields nullptr, which the caller must test before use.
  return it == map.end() ? nullptr : it->second;
}

using P = PayApp;
// Position is the meaning of these lists: the first app is the first offered. Each holds ten, and
// storing addresses makes them independent of the order in which the constants are constructed.
const PayAppSort::List PayAppSort::SortA = {&P::PayPal, &P::CashApp, &P::Paytm,   &P::Tez,    &P::Coinbase,
                                            &P::BancoInter, &P::Nubank, &P::LinePay, &P::Alipay, &P::Sberbank};
const PayAppSort::List PayAppSort::SortB = {&P::PromptPay, &P::PayPal, &P::TrueMoney, &P::LinePay, &P::AirPay,
                                            &P::MBBank,    &P::Alipay, &P::Paysbuy,   &P::MoMo,    &P::Messenger};
const PayAppSort::List PayAppSort::SortC = {&P::PayPal,    &P::gopay,     &P::OVO,      &P::ATMBCA,    &P::XLTunai,
                                            &P::smartfren, &P::Shopeepay, &P::AIfamart, &P::TrueMoney, &P::Kredivo};
// Holds the apps of SortA with Messenger in place of Paytm, in another order.
const PayAppSort::List PayAppSort::SortD = {&P::Nubank,   &P::Messenger, &P::BancoInter, &P::PayPal, &P::LinePay,
                                            &P::Coinbase, &P::Alipay,    &P::Sberbank,   &P::Tez,    &P::CashApp};
// The same ten apps as SortD, ranked differently, so a change of membership in one probably
// concerns the other.
const PayAppSort::List PayAppSort::SortE = {&P::Sberbank, &P::PayPal,  &P::Messenger, &P::Alipay, &P::BancoInter,
                                            &P::Coinbase, &P::LinePay, &P::CashApp,   &P::Nubank, &P::Tez};
// Starts with two phone-number wallets, so the account form must handle TEL as well as ACCOUNT.
const PayAppSort::List PayAppSort::SortIDR = {&P::OVO,    &P::DANA,    &P::PayPal,    &P::gopay,  &P::DOKUWallet,
                                              &P::WaliPay, &P::iPay88, &P::smartfren, &P::Alipay, &P::Coinbase};
// Mixes TEL and ACCOUNT apps; its last four entries are also the last four of SortTHB.
const PayAppSort::List PayAppSort::SortPHP = {&P::GRABPAY,   &P::GCASH,  &P::PayPal,  &P::Alipay,    &P::PAYMAYA,
                                              &P::DragonPay, &P::ATMBCA, &P::XLTunai, &P::smartfren, &P::Shopeepay};
const PayAppSort::List PayAppSort::SortTHB = {&P::PayPal,  &P::Alipay, &P::TrueMoney, &P::Paysbuy,   &P::LinePay,
                                              &P::BluePay, &P::ATMBCA, &P::XLTunai,   &P::smartfren, &P::Shopeepay};
// Every app here takes ACCOUNT; PIX and PAGBANK appear in none of the lists.
const PayAppSort::List PayAppSort::SortBRL = {&P::Nubank,  &P::Boleto,  &P::PagSeguro, &P::RecargaPay, &P::PayPal,
                                              &P::LinePay, &P::Alipay,  &P::Coinbase,  &P::Tez,        &P::CashApp};
