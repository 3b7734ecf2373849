#pragma once

// The redeem screens the guides point into, found by their dialog's class name, so a guide
// reaches the homes and daily popups of every layout without knowing their classes.

#include <string_view>

namespace Orvane {
class SDialog;
}

namespace RedeemHomeLookup {

// The open dialog registered under that class name ("XRedeemDialogV3"), or nullptr.
Orvane::SDialog* OpenDialogNamed(std::string_view typeName);
// The current home: the first open one of the homes of layouts 1, 2, 3 and 6, in that order.
Orvane::SDialog* CurrentHome();

}  // namespace RedeemHomeLookup
