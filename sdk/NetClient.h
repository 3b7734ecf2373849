#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "sdk/ApiResp.h"

namespace Net {

// Posts a main-thread step; the default queues it on the SDK's main-thread dispatcher.
using MainThreadPost = std::function<void(std::function<void()>)>;

struct NetClientOptions {
  std::chrono::milliseconds timeout{30000};
  // Extra trust anchors in PEM; empty: the system's certificate store.
  std::string caPem;
  // Where the host name and the device facts come from; empty: the native SDK.
  std::function<std::string()> host;
  std::function<std::string()> basic;
  MainThreadPost postToMain;
  // Unix milliseconds of now; empty: the system clock.
  std::function<int64_t()> nowMs;
};

// Posts a JSON request to the service and hands back a typed answer on the main thread.
// The body is AES-encrypted under a fresh IV that travels RSA-encrypted in a header, the
// request is signed with MD5 over the body and a timestamp, and the answer comes back
// AES-encrypted. Every outcome, including a request that could not be built, reaches the
// caller through `resp`, never synchronously and never by an exception.
class NetClient {
 public:
  static constexpr const char* Tag = "NetClient";

  static void SetOptions(NetClientOptions options);

  // `url` is the path behind the host ("/api/..."); `parameter` a JSON object whose members
  // follow the member "basic" (the device facts) in order, or null for none.
  template <class T>
  static void PostWithUrl(const std::string& url, const nlohmann::ordered_json& parameter,
                          std::function<void(Model::ApiResp<T>)> resp);

  static std::string GetPravonHost();
  // The SDK's header text as a JSON object of strings, in the SDK's order; an unreadable
  // one is logged and yields no entries.
  static nlohmann::ordered_map<std::string, std::string> GetBasicDict();
  static int64_t DateToTimeStampMill(std::chrono::system_clock::time_point date);
  template <class T>
  static T Covert(const std::string& text) {
    if (engine::JsonNestsTooDeep(text)) {
      throw std::invalid_argument("the answer nests arrays and objects deeper than " +
                                  std::to_string(engine::kMaxJsonDepth) + " levels");
    }
    return nlohmann::json::parse(text).get<T>();
  }
  static bool IsNeedHandleError(int64_t errCode);
  // A host name or IPv4 address, optionally with ":port"; nothing that could carry a
  // scheme, credentials, a path or a second host.
  static bool IsValidHost(std::string_view host);

  // The transfer's outcome before the envelope is read: the decrypted text, or the code
  // and message of the failure.
  struct RawAnswer {
    bool decrypted = false;
    std::string plain;
    int64_t errCode = -1;
    std::string msg;
  };

  // A body that arrived: the service's quotes dropped, then the AES text decrypted with the
  // request's key and answer IV. Any bytes give an answer; a failure names its cause.
  static RawAnswer DecryptAnswer(std::string_view body, std::string_view aesKey, std::string_view answerIv);
  // The typed answer from the transfer's outcome: the envelope read, its data when the
  // status is "success", else its error code and message. Any text gives an answer.
  template <class T>
  static Model::ApiResp<T> ReadAnswer(RawAnswer raw);

 private:
  static void PostRaw(const std::string& url, const nlohmann::ordered_json& parameter,
                      std::function<void(RawAnswer)> answer);
  static MainThreadPost MainPoster();
};

template <class T>
void NetClient::PostWithUrl(const std::string& url, const nlohmann::ordered_json& parameter,
                            std::function<void(Model::ApiResp<T>)> resp) {
  MainThreadPost post = MainPoster();
  PostRaw(url, parameter, [resp = std::move(resp), post](RawAnswer raw) {
    auto out = std::make_shared<Model::ApiResp<T>>(ReadAnswer<T>(std::move(raw)));
    if (resp) post([resp, out] { resp(*out); });
  });
}

template <class T>
Model::ApiResp<T> NetClient::ReadAnswer(RawAnswer raw) {
  Model::ApiResp<T> out;
  if (!raw.decrypted) {
    out.errCode = raw.errCode;
    out.msg = std::move(raw.msg);
    return out;
  }
  try {
    auto envelope = Covert<Model::ApiDataResponse<T>>(raw.plain);
    out.isResponseSuccess = envelope.IsOK();
    if (envelope.IsOK()) {
      out.data = std::move(envelope.response_data);
    } else {
      out.errCode = envelope.error_code;
      out.msg = std::move(envelope.error);
    }
  } catch (const std::exception& e) {
    out = Model::ApiResp<T>{};
    out.errCode = -1;
    out.msg = e.what();
  }
  return out;
}

}  // namespace Net
