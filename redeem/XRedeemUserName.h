#pragma once

// The one rule for the account name the player types for the main game, shared by the
// account dialogs and the account boxes, and the short form the boxes show.
//
// A name is typed text: it is stored and shown as plain text, never read as markup. It is
// bounded so that a pasted text cannot grow the stored order records or the screen without
// limit: the inputs accept at most kMaxCodePoints characters and the store cuts to that.

#include <string>
#include <string_view>

namespace XRedeemUserName {

// Characters (code points) a name may hold.
inline constexpr int kMaxCodePoints = 64;
// A shown name longer than this many UTF-16 units is cut and ends in "...".
inline constexpr int kShowUnits = 16;

// The text with every line feed removed; nothing else is removed or trimmed.
std::string RemoveLineFeeds(std::string_view text);
// The text cut to its first kMaxCodePoints characters.
std::string Cap(std::string_view text);
// The text as it would be stored: line feeds removed, then capped.
std::string Clean(std::string_view text);
// Valid when, without its line feeds, the text is not empty, not white space only, and holds
// at least 3 UTF-16 units.
bool IsMatch(std::string_view text);
// The name as a box shows it: whole up to kShowUnits UTF-16 units, else its first units up to
// that count, never splitting a surrogate pair, followed by "...".
std::string GetShowName(std::string_view userName);
// Length of the text in UTF-16 code units.
int Utf16Length(std::string_view text);

}  // namespace XRedeemUserName
