#pragma once

#include <string>
#include <vector>

// One payout service: its name (also the suffix of its pictures in the UI package "SRedeem")
// and the kind of account it asks for.
class PayApp {
 public:
  static constexpr int TEL = 1;
  static constexpr int EMAIL = 2;
  static constexpr int ACCOUNT = 3;
  static constexpr int CARD_NUMBER = 4;
  static constexpr int COINBASE_ACCOUNT = 5;
  static constexpr int PIX_ACCOUNT = 6;

  PayApp(std::string name, int inputType);

  std::string Name;
  int InputType;
  std::string logoUrl;
  std::string iconUrl;

  static std::string GetLogoUrl(const std::string& name) { return "ui://SRedeem/logo_" + name; }
  static std::string GetIconUrl(const std::string& name) { return "ui://SRedeem/icon_" + name; }
  std::string ToString() const { return Name + "," + std::to_string(InputType); }

  // The app of that name, or nullptr.
  static const PayApp* NameToPayApp(const std::string& name);
  // Every app, in declaration order.
  static const std::vector<const PayApp*>& All();

  static const PayApp DANA, OVO, GCASH, PAYMAYA, GRABPAY, COINS, Easypaisa, Jazzcash, YooMoney,
      MobileCarriersBalance, Messenger, CashApp, Tez, PayPal, Coinbase, BancoInter, Nubank, LinePay, Alipay,
      Sberbank, PromptPay, TrueMoney, AirPay, Paysbuy, gopay, XLTunai, smartfren, Shopeepay, AIfamart, Kredivo,
      MBBank, MoMo, ATMBCA, BitCoins, PAGBANK, PagSeguro, PIX, Amazon, BluePay, Boleto, DOKUWallet, DragonPay,
      iPay88, Paytm, RecargaPay, WaliPay;
};

// The ordered payout-app lists the currencies offer.
struct PayAppSort {
  using List = std::vector<const PayApp*>;
  static const List SortA, SortB, SortC, SortD, SortE, SortIDR, SortPHP, SortTHB, SortBRL;
};
