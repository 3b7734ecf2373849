// The HTTP answer (Net::NetClient): the body that comes back from the network is
// AES-decrypted, then read as the answer envelope {"status", "response_data", "unix_ms",
// "error", "error_code"} into the caller's type. Whatever the body, the caller gets an
// answer: its data, or an error code and message; never a crash or an exception.
//
// Input: the first byte chooses how the rest arrives: even, as the envelope's plain text,
// which the target encrypts as the service does (so mutations reach the envelope reader);
// odd, as the body itself (quotes, Base64, padding).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "sdk/AESHelper.h"
#include "sdk/NetClient.h"

namespace {

// An answer type as the game's calls declare them: members with defaults.
struct Answer {
  int64_t gold = 0;
  std::string name;
  std::vector<int> items;
  double ratio = 0;
};
// As NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT reads one (answers are only read).
void from_json(const nlohmann::json& j, Answer& a) {
  const Answer defaults;
  a.gold = j.value("gold", defaults.gold);
  a.name = j.value("name", defaults.name);
  a.items = j.value("items", defaults.items);
  a.ratio = j.value("ratio", defaults.ratio);
}

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIv = "fedcba9876543210";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  if (size == 0) return 0;
  const std::string_view rest = fuzz::Text(data + 1, size - 1);
  const std::string body =
      (data[0] & 1) != 0 ? std::string(rest) : "\"" + Encrypt::AESHelper::Encrypt(rest, kKey, kIv) + "\"";
  const Net::NetClient::RawAnswer raw = Net::NetClient::DecryptAnswer(body, kKey, kIv);
  if ((data[0] & 1) == 0 && (!raw.decrypted || raw.plain != rest)) fuzz::Fail("an encrypted answer does not decrypt");

  (void)Net::NetClient::ReadAnswer<Answer>(raw);
  (void)Net::NetClient::ReadAnswer<nlohmann::json>(raw);
  (void)Net::NetClient::ReadAnswer<std::string>(raw);
  (void)Net::NetClient::ReadAnswer<int64_t>(raw);
  return 0;
}
