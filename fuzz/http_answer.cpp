// The HTTP answer (Net::NetClient): the body that comes back from the network is
// AES-decrypted, then read as the answer envelope {"status", "response_data", "unix_ms",
// "error", "error_code"} into the caller's type. Whatever the body, the caller gets an
// answer: its data, or an error code and message; never a crash or an exception.
//
// Input: the first byte chooses how the rest arrives: even, as the envelope's plain text,
// which the target encrypts as the service does (so mutations reach the envelope reader);
// odd, as the body itself (quotes, Base64, padding).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "sdk/AESHelper.h"
#include "sdk/NetClient.h"

namespace {

// An answer type as a call declares one: members with defaults, read by name as the
// envelope's own members are (integers range-checked).
struct Answer {
  int64_t gold = 0;
  std::string name;
  std::vector<std::string> tags;
  double ratio = 0;
};
void from_json(const nlohmann::json& j, Answer& a) {
  if (!j.is_object()) throw std::invalid_argument("the answer's data is not a JSON object");
  Net::Model::detail::ReadMember(j, "gold", a.gold);
  Net::Model::detail::ReadMember(j, "name", a.name);
  Net::Model::detail::ReadMember(j, "tags", a.tags);
  Net::Model::detail::ReadMember(j, "ratio", a.ratio);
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
