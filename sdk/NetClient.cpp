/*
 * Builds an encrypted, signed POST, sends it and turns the reply back into text. PostRaw checks
 * settings, host, path and parameters, puts the device facts from GetBasicDict before the
 * parameters, encrypts and signs the JSON and hands it to the session's transport. The reply
 * arrives on a worker thread, where DecryptAnswer opens it; the poster from MainPoster then
 * carries the typed result to the main thread. The options are shared state, replaced and copied
 * under one lock.
 */
#include "sdk/NetClient.h"

#include <mutex>

#include "engine/Log.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "sdk/AESHelper.h"
#include "sdk/HttpTransport.h"
#include "sdk/Loom.h"
#include "sdk/MD5Helper.h"
#include "sdk/NetSettings.h"
#include "sdk/Sdk.h"

namespace Net {

namespace {

std::mutex& OptionsLock() {
  static std::mutex m;
  return m;
}
NetClientOptions& OptionsSlot() { return Orvane::Session::Current().Get<NetClientOptions>(); }
// Returns a copy, so the lock is released before a caller runs one of the option callbacks; a
// callback may then call SetOptions without a deadlock.
NetClientOptions CurrentOptions() {
  std::lock_guard lock(OptionsLock());
  return OptionsSlot();
}

// The session's transport: its worker thread ends with the session.
HttpTransport& Transport() { return Orvane::Session::Current().Get<HttpTransport>(); }

// application/x-www-form-urlencoded: everything but the unreserved characters as %XX.
std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned because a byte such as 0xE4 could be negative as a plain char and index kHex
  // out of range. '+' (0x2B) becomes %2B, which keeps a form decoder from reading it as a space.
  for (unsigned char c : text) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '.' || c == '~';
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

// A worker-thread log line in the debug format; the switch was read on the main thread.
void LogFromWorker(const std::string& text) {
  engine::Log::Info(Orvane::Util::ToLogMessage(NetClient::Tag, Orvane::Args{std::any(text)}));
}

}  // namespace

void NetClient::SetOptions(NetClientOptions options) {
  std::lock_guard lock(OptionsLock());
  OptionsSlot() = std::move(options);
}

MainThreadPost NetClient::MainPoster() {
  MainThreadPost post = CurrentOptions().postToMain;
  if (post) return post;
  return [](std::function<void()> step) { sdk::utils::Loom::QueueOnMainThread(std::move(step)); };
}

std::string NetClient::GetPravonHost() { return sdk::Sdk::GetHost(); }

nlohmann::ordered_map<std::string, std::string> NetClient::GetBasicDict() {
  NetClientOptions options = CurrentOptions();
  std::string text = options.basic ? options.basic() : sdk::Sdk::GetHeader();
  nlohmann::ordered_map<std::string, std::string> out;
  // Unreadable text gives a discarded value instead of an exception, so a bad header costs the
  // request its device facts but does not stop it.
  auto json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log::Warning("NetClient: the SDK's header text is not a JSON object; sending \"basic\" empty");
    return out;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    // Values become strings whatever their JSON type: 7 turns into "7" and true into "true".
    out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
  }
  return out;
}

int64_t NetClient::DateToTimeStampMill(std::chrono::system_clock::time_point date) {
  // The fraction of a millisecond is dropped: 1.2345 s after the epoch gives 1234.
  return std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
}

bool NetClient::IsNeedHandleError(int64_t errCode) {
  return errCode == 3011 || errCode == 3012 || errCode == 3013 || errCode == 4002;
}

bool NetClient::IsValidHost(std::string_view host) {
  size_t colon = host.find(':');
  std::string_view name = host.substr(0, colon);
  if (colon != std::string_view::npos) {
    std::string_view port = host.substr(colon + 1);
    // The length limit keeps value at 99999 or below, so the multiplication cannot overflow. A
    // second colon fails the digit test.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
  }
  if (name.empty() || name.size() > 253) return false;
  size_t start = 0;
  // The <= gives a trailing dot one more round: for "a.b." start reaches 4, the size, and the
  // empty label is refused.
  while (start <= name.size()) {
    size_t dot = name.find('.', start);
    std::string_view label = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      if (!ok) return false;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

void NetClient::PostRaw(const std::string& url, const nlohmann::ordered_json& parameter,
                        std::function<void(RawAnswer)> answer) {
  // Reports a failure through the same callback as a reply. It holds answer by reference, so it is
  // usable only until answer is moved into the Send callback.
  auto fail = [&answer](std::string msg) {
    engine::Log::Warning(msg);
    RawAnswer out;
    out.errCode = -1;
    out.msg = std::move(msg);
    answer(std::move(out));
  };

  auto active = NetConfig::Active();
  if (!active) return fail("NetClient: no client settings installed; request to " + url + " not sent");
  NetClientOptions options = CurrentOptions();
  std::string host = options.host ? options.host() : GetPravonHost();
  if (!IsValidHost(host)) {
    return fail("NetClient: the service host \"" + host + "\" is not a host name; request to " + url + " not sent");
  }
  // The path must not be able to extend the host ("https://host" + ".other/..." or "@other").
  if (!url.empty() && url.front() != '/') {
    return fail("NetClient: the path \"" + url + "\" does not start with '/'; request not sent");
  }
  std::string address = "https://" + host + url;
  Orvane::Util::LogDebugValues(Tag, "requestUrl:" + address);

  if (!parameter.is_null() && !parameter.is_object()) {
    return fail("NetClient: the parameters of " + url + " are not a JSON object; request not sent");
  }
  // Members are copied into the request by name, so one called "basic" would overwrite the device
  // facts. contains() is false for null, so null parameters pass.
  if (parameter.contains("basic")) {
    return fail("NetClient: a parameter of " + url +
                " is named \"basic\", the member that carries the device facts; request not sent");
  }
  nlohmann::ordered_json request = nlohmann::ordered_json::object();
  nlohmann::ordered_json basic = nlohmann::ordered_json::object();
  for (const auto& [key, value] : GetBasicDict()) basic[key] = value;
  request["basic"] = std::move(basic);
  if (parameter.is_object()) {
    for (const auto& [key, value] : parameter.items()) request[key] = value;
  }

  HttpRequest http;
  try {
    // dump() throws on a string that is not valid UTF-8; the catch turns that into a failed
    // answer.
    std::string json = request.dump();
    Orvane::Util::LogDebugValues(Tag, "requestDataStr:" + json);
    // The leading :: is required: inside Net, plain Encrypt finds Net::Encrypt, the namespace of
    // MD5Helper.
    std::string iv = ::Encrypt::AESHelper::GenerateIV(16);
    std::string body = ::Encrypt::AESHelper::Encrypt(json, active->values.aesKey, iv);
    std::string rsaIv = ::Encrypt::AESHelper::ToBase64(active->rsa.EncryptPkcs1(iv));
    int64_t now = options.nowMs ? options.nowMs() : DateToTimeStampMill(std::chrono::system_clock::now());
    std::string timestamp = std::to_string(now);
    const std::string& salt = active->values.signKey;
    // Signs the body before form encoding, with the same timestamp text that goes into the header.
    // With salt k, body B and time 5 the hashed text is kBk5k.
    std::string sign = Encrypt::MD5Helper::CreateMD5(salt + body + salt + timestamp + salt);
    http.url = address;
    http.post = true;
    http.headers = {"s-encode-v1: s0514", "s-encode-rsa: " + rsaIv, "s-encode-sign: " + sign,
                    "s-encode-timestamp: " + timestamp};
    http.body = "request_data=" + FormEncode(body);
  } catch (const std::exception& e) {
    return fail(std::string("NetClient: request to ") + url + " not built: " + e.what());
  }
  http.timeout = options.timeout;
  http.caPem = options.caPem;
  http.verbose = sdk::Sdk::NeedLog();

  bool logMode = Orvane::Util::IsLog;
  // active is captured so that the reply is decrypted with the settings the request was built
  // from, even if others are installed meanwhile.
  Transport().Send(std::move(http), [answer = std::move(answer), active, logMode](HttpResult result) {
    RawAnswer out;
    if (!result.ok) {
      if (logMode) LogFromWorker("error:" + result.error);
      // decrypted stays false here, so ReadAnswer passes this code and message on.
      out.errCode = result.status;
      out.msg = std::move(result.error);
    } else {
      out = DecryptAnswer(result.body, active->values.aesKey, active->values.answerIv);
      if (logMode && out.decrypted) LogFromWorker("decryptData:" + out.plain);
    }
    answer(std::move(out));
  });
}

NetClient::RawAnswer NetClient::DecryptAnswer(std::string_view body, std::string_view aesKey,
                                              std::string_view answerIv) {
  RawAnswer out;
  std::string text;
  text.reserve(body.size());
  for (char c : body) {
    if (c != '"') text += c;
  }
  try {
    out.plain = ::Encrypt::AESHelper::Decrypt(text, aesKey, answerIv);
    // Set after Decrypt has returned, so a throw leaves it false. errCode keeps its default of -1
    // even on success, so readers must test decrypted first.
    out.decrypted = true;
  } catch (const std::exception& e) {
    out.errCode = -1;
    out.msg = e.what();
  }
  return out;
}

}  // namespace Net
