/*
 * Runs the network client against a local HTTPS server that plays the service, and checks
 * requests, answers and failures from both ends. The fixture makes the keys, installs them, starts
 * the server and points the client's options at it. Post then sends one request: the server's
 * route decrypts and records what came in and returns the prepared answer, and the client's
 * callback is run from a main-thread queue that the test steps by hand. Settings and client
 * options are process-wide, so tests set what they need first and the fixture resets the options
 * at the end. Later tests cover host validation, settings files and the default dispatcher.
 */
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/rsa.h>

#include <optional>
#include <thread>

#include "engine/Log.h"
#include "framework/Util.h"
#include "sdk/AESHelper.h"
#include "sdk/MD5Helper.h"
#include "sdk/NetClient.h"
#include "sdk/NetSettings.h"
#include "sdk/LocalHttps.h"
#include "support/ScratchDir.h"
#include "support/SdkFixture.h"

using Encrypt::AESHelper;
using Net::NetClient;
using Net::Encrypt::MD5Helper;
using Net::Model::ApiResp;

namespace {

struct Reward {
  int gold = 0;
  std::string name;
};
// A member absent from the JSON keeps the value of a default Reward, so {"gold":7} parses with an
// empty name. A member that is present with the wrong type still throws, which the "data of the
// wrong type" case relies on.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Reward, gold, name)

// The service's side of the keys: a fresh RSA pair (512 bits, the size the service uses)
// and random shared texts.
struct ServiceKeys {
  // The key pair has to exist before Param reads the modulus and exponent out of it for the XML
  // form of the public key.
  ServiceKeys() {
    rsa = EVP_RSA_gen(512);
    settings.aesKey = AESHelper::GenerateIV(16);
    settings.answerIv = AESHelper::GenerateIV(16);
    settings.signKey = AESHelper::GenerateIV(15);
    settings.rsaPublicKeyXml = "<RSAKeyValue><Modulus>" + Param(OSSL_PKEY_PARAM_RSA_N) + "</Modulus><Exponent>" +
                               Param(OSSL_PKEY_PARAM_RSA_E) + "</Exponent></RSAKeyValue>";
  }
  ~ServiceKeys() { EVP_PKEY_free(rsa); }

  // Returns one number of the key as base64 of its big-endian bytes without leading zeros, the
  // form the XML key holds. The exponent 65537 is the bytes 01 00 01 and becomes "AQAB"; a 512-bit
  // modulus is 64 bytes and becomes 88 characters.
  std::string Param(const char* name) const {
    // Starting from null makes OpenSSL allocate the number, so it has to be freed here.
    BIGNUM* bn = nullptr;
    EVP_PKEY_get_bn_param(rsa, name, &bn);
    std::string bytes(static_cast<size_t>(BN_num_bytes(bn)), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(bn);
    return AESHelper::ToBase64(bytes);
  }
  std::string RsaDecrypt(const std::string& cipher) const {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, rsa, nullptr);
    EVP_PKEY_decrypt_init(ctx);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    // A 512-bit key yields at most 64 bytes, so 256 is ample. The size variable goes in as the
    // capacity and comes back as the length of the plain text.
    std::string out(256, '\0');
    size_t size = out.size();
    int ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &size,
                              reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size());
    EVP_PKEY_CTX_free(ctx);
    // A failed decryption gives an empty string, which the tests notice as an IV that is not 16
    // characters long.
    out.resize(ok == 1 ? size : 0);
    return out;
  }
  // The answer as the service sends it: the encrypted envelope as a quoted JSON string.
  std::string Answer(const std::string& envelope) const {
    // Plain quotes are enough to make a JSON string, because base64 contains no character that
    // JSON would need escaped.
    return "\"" + AESHelper::Encrypt(envelope, settings.aesKey, settings.answerIv) + "\"";
  }

  // Owned by this struct and freed in its destructor. Pass ServiceKeys by reference, since a copy
  // would free the same key again.
  EVP_PKEY* rsa = nullptr;
  Net::NetSettings settings;
};

// What the server saw of one request.
struct Seen {
  std::map<std::string, std::string> headers;
  // rawBody is the form as it travelled, still percent-encoded, while field is the decoded value
  // of request_data. iv and json are what the service's private key and AES key make of them.
  std::string rawBody, contentType, field, iv, json;
  bool signOk = false;
};

class NetClientTest : public ::testing::Test {
 protected:
  // Settings are installed and routes registered before the server starts, and the host is read
  // only after that, once the port is known.
  NetClientTest() : server(cert) {
    Net::NetConfig::Install(keys.settings);
    server.routes().Post("/api/reward", [this](const httplib::Request& req, httplib::Response& res) {
      Seen s;
      for (const char* h : {"s-encode-v1", "s-encode-rsa", "s-encode-sign", "s-encode-timestamp"}) {
        s.headers[h] = req.get_header_value(h);
      }
      s.rawBody = req.body;
      s.contentType = req.get_header_value("Content-Type");
      s.field = req.get_param_value("request_data");
      // The service's order of work: the private key opens the IV from its header, and only with
      // that IV can the form field be decrypted.
      s.iv = keys.RsaDecrypt(AESHelper::FromBase64(s.headers["s-encode-rsa"]));
      s.json = AESHelper::Decrypt(s.field, keys.settings.aesKey, s.iv);
      // The signature covers the base64 field after percent-decoding, not the raw body. The sign
      // key stands before the field, between field and timestamp, and after the timestamp.
      const std::string& salt = keys.settings.signKey;
      s.signOk = s.headers["s-encode-sign"] ==
                 MD5Helper::CreateMD5(salt + s.field + salt + s.headers["s-encode-timestamp"] + salt);
      // Handlers run on the server's threads, so the list is appended to under a lock.
      std::lock_guard lock(mutex);
      seen.push_back(s);
      res.status = status;
      res.set_content(answer, "application/json");
    });
    server.routes().Post("/api/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // If the server does not start, the host is empty and posts are refused with a "not sent"
    // error instead of going elsewhere.
    Use(server.Start() > 0 ? server.host() : "");
  }
  // The server stops first because its handlers use this fixture's members. Resetting the options
  // then drops the poster tied to the main queue, and clearing IsLog keeps log mode out of the
  // next test.
  ~NetClientTest() override {
    server.Stop();
    NetClient::SetOptions({});
    Orvane::Util::IsLog = false;
  }

  // Replaces all client options at once. Without caPem the client trusts the fixture server's own
  // certificate; passing another one makes that trust fail.
  void Use(const std::string& host, std::string caPem = "") {
    Net::NetClientOptions options;
    options.timeout = std::chrono::seconds(10);
    options.caPem = caPem.empty() ? cert.pem : caPem;
    // Captured by value, since the options outlive this call and its reference parameter.
    options.host = [host] { return host; };
    // dpi is a number here on purpose: the client sends the values of basic as text, so the
    // request is expected to hold "420" in quotes.
    options.basic = [] { return std::string(R"({"lang":"en","device":"d-1","dpi":420})"); };
    options.postToMain = main.Poster();
    // A fixed clock makes the timestamp header predictable, and means that two equal requests
    // differ only through their IV.
    options.nowMs = [] { return int64_t{1700000000123}; };
    NetClient::SetOptions(options);
  }

  // Posts and waits for the answer on this (the main) thread.
  template <class T = Reward>
  ApiResp<T> Post(const std::string& path, const nlohmann::ordered_json& parameter = nullptr) {
    // The callback writes here by reference, which works because RunNext runs it before Post
    // returns. If no answer came, the caller gets a default ApiResp.
    std::optional<ApiResp<T>> got;
    NetClient::PostWithUrl<T>(path, parameter, [&](ApiResp<T> r) {
      EXPECT_EQ(std::this_thread::get_id(), testThread) << "answers arrive on the main thread";
      got = std::move(r);
    });
    EXPECT_FALSE(got.has_value()) << "the answer must not arrive inside PostWithUrl";
    main.RunNext();
    return got.value_or(ApiResp<T>{});
  }

  // Declaration order matters: server is constructed from cert, and the initial answer below is
  // encrypted with keys, so both have to come earlier.
  ServiceKeys keys;
  nettest::TestCert cert;
  nettest::LocalHttpsServer server;
  nettest::MainQueue main;
  std::thread::id testThread = std::this_thread::get_id();
  std::mutex mutex;
  std::vector<Seen> seen;
  int status = 200;
  std::string answer = keys.Answer(R"({"status":"success","response_data":{"gold":120,"name":"ü"},"unix_ms":5})");
};

TEST_F(NetClientTest, RequestIsEncryptedSignedAndAnswerDecrypted) {
  // ordered_json keeps members in insertion order, which the exact text comparison below needs.
  // The inner {"a", "b"} becomes an array, because its elements are not key and value pairs.
  nlohmann::ordered_json params = {{"level", 3}, {"name", "é ü"}, {"tags", {"a", "b"}}};
  ApiResp<Reward> r = Post("/api/reward", params);

  EXPECT_TRUE(r.IsSuc());
  EXPECT_EQ(r.data.gold, 120);
  EXPECT_EQ(r.data.name, "ü");
  // Stops the test here if nothing arrived, as the next line indexes the list.
  ASSERT_EQ(seen.size(), 1u);
  const Seen& s = seen[0];
  EXPECT_EQ(s.headers.at("s-encode-v1"), "s0514");
  EXPECT_EQ(s.headers.at("s-encode-timestamp"), "1700000000123");
  EXPECT_TRUE(s.signOk) << "sign " << s.headers.at("s-encode-sign");
  EXPECT_EQ(s.headers.at("s-encode-sign").size(), 32u);
  // The IV travels RSA-encrypted; 16 letters and digits.
  ASSERT_EQ(s.iv.size(), 16u);
  for (char c : s.iv) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << s.iv;
  EXPECT_EQ(s.json, R"({"basic":{"lang":"en","device":"d-1","dpi":"420"},"level":3,"name":"é ü","tags":["a","b"]})");
  // One form field whose base64 is percent-encoded.
  EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded");
  ASSERT_EQ(s.rawBody.rfind("request_data=", 0), 0u) << s.rawBody;
  // The value starts at offset 13, the length of "request_data=". A bare + there would be read as
  // a space by a form decoder, and a bare & or = would disturb the field's limits.
  EXPECT_EQ(s.rawBody.find_first_of("+/=&", 13), std::string::npos) << s.rawBody;
  EXPECT_EQ(AESHelper::ToBase64(AESHelper::FromBase64(s.field)), s.field);
}

// Parameters, key and clock are the same in both requests, so a reused IV would give two identical
// encrypted fields.
TEST_F(NetClientTest, EachRequestHasItsOwnIv) {
  Post("/api/reward");
  Post("/api/reward");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].iv, seen[1].iv);
  EXPECT_NE(seen[0].field, seen[1].field);
}

TEST_F(NetClientTest, AnswerEnvelopes) {
  struct Case {
    const char* what;
    std::string body;
    bool ok;
    int64_t errCode;
    std::string msg;  // empty: any non-empty message
  };
  // The service's own error_code passes through unchanged, as 4002 does. An error without a code,
  // and answers the client cannot decode or parse, come back as -1. The cases without an expected
  // text only require that there is some message.
  const Case cases[] = {
      {"unquoted answer", AESHelper::Encrypt(R"({"status":"success","response_data":{"gold":7}})",
                                            keys.settings.aesKey, keys.settings.answerIv),
       true, 0, ""},
      {"error with code", keys.Answer(R"({"status":"fail","error":"token expired","error_code":4002})"), false, 4002,
       "token expired"},
      {"error without code", keys.Answer(R"({"status":"fail","error":"busy"})"), false, -1, "busy"},
      {"member names in another case", keys.Answer(R"({"Status":"success","Response_Data":{"gold":9}})"), true, 0,
       ""},
      {"not base64", "\"@@@@\"", false, -1, ""},
      {"wrong key", "\"" + AESHelper::Encrypt("{}", "0000000000000000", keys.settings.answerIv) + "\"", false, -1, ""},
      {"not JSON", keys.Answer("status=success"), false, -1, ""},
      {"data of the wrong type", keys.Answer(R"({"status":"success","response_data":{"gold":"many"}})"), false, -1,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before posting, so the handler sends this case's body.
    answer = c.body;
    ApiResp<Reward> r = Post("/api/reward");
    EXPECT_EQ(r.IsSuc(), c.ok);
    if (c.ok) {
      EXPECT_GT(r.data.gold, 0);
      continue;
    }
    EXPECT_EQ(r.errCode, c.errCode);
    // Also holds when decoding fails midway, as with the gold of "many": a failed answer hands
    // over no partial data.
    EXPECT_EQ(r.data.gold, 0) << "data stays at its default";
    if (c.msg.empty()) EXPECT_FALSE(r.msg.empty());
    else EXPECT_EQ(r.msg, c.msg);
  }
}

// errCode tells the kinds of failure apart: the HTTP status when the server answered, here 500 or
// 404, and 0 when no HTTP answer was obtained, as with a refused certificate.
TEST_F(NetClientTest, TransportFailuresCarryStatusAndMessage) {
  ApiResp<Reward> r = Post("/api/fail");
  EXPECT_FALSE(r.IsSuc());
  EXPECT_EQ(r.errCode, 500);
  EXPECT_NE(r.msg.find("500"), std::string::npos) << r.msg;

  r = Post("/api/missing");
  EXPECT_EQ(r.errCode, 404);

  // A certificate the client does not trust, and one made out for another address.
  nettest::TestCert stranger;
  Use(server.host(), stranger.pem);
  r = Post("/api/reward");
  EXPECT_EQ(r.errCode, 0);
  EXPECT_FALSE(r.msg.empty());

  // This certificate is trusted through caPem, so only the comparison of its address with the one
  // being called can refuse the connection.
  nettest::TestCert otherHost("127.0.0.2");
  nettest::LocalHttpsServer misnamed(otherHost);
  misnamed.routes().Post("/api/reward", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  misnamed.Start();
  Use(misnamed.host(), otherHost.pem);
  r = Post("/api/reward");
  EXPECT_EQ(r.errCode, 0);
  EXPECT_FALSE(r.msg.empty());
  EXPECT_TRUE(seen.empty()) << "no request reached a server whose certificate failed";
}

TEST_F(NetClientTest, SilentServerTimesOut) {
  nettest::SilentServer silent;
  Net::NetClientOptions options;
  // Short, so the test ends quickly; the fixture's usual ten seconds would only make it wait.
  options.timeout = std::chrono::milliseconds(200);
  options.caPem = cert.pem;
  options.host = [&] { return silent.host(); };
  options.basic = [] { return std::string("{}"); };
  options.postToMain = main.Poster();
  NetClient::SetOptions(options);

  ApiResp<Reward> r = Post("/api/reward");
  EXPECT_FALSE(r.IsSuc());
  EXPECT_EQ(r.errCode, 0);
  // Under load the limit can strike in the TLS handshake ("SSL connection timeout") rather
  // than while waiting for the answer ("... timed out"); both are the same timeout.
  EXPECT_TRUE(r.msg.find("timed out") != std::string::npos || r.msg.find("timeout") != std::string::npos)
      << r.msg;
}

TEST_F(NetClientTest, StalledRequestDoesNotHoldUpOthers) {
  nettest::SilentServer silent;
  // The host is swapped between the two posts, so the first request goes to the silent server and
  // the second to the working one. The first answer to reach the queue therefore has to be the
  // second request's.
  Use(silent.host());
  std::optional<ApiResp<Reward>> stalled;
  NetClient::PostWithUrl<Reward>("/api/reward", nullptr, [&](ApiResp<Reward> r) { stalled = r; });
  Use(server.host());
  ApiResp<Reward> r = Post("/api/reward");
  EXPECT_TRUE(r.IsSuc());
  EXPECT_FALSE(stalled.has_value());
  // Let the stalled one end before the test's main queue goes away.
  silent.Close();
  main.RunNext();
  ASSERT_TRUE(stalled.has_value());
  EXPECT_EQ(stalled->errCode, 0);
}

// Refusals made before sending use -1 and a "not sent" message, unlike transport failures with 0,
// and they still arrive through the queue, as Post checks.
TEST_F(NetClientTest, RequestsThatCannotBeBuiltFailThroughTheCallback) {
  engine::LogCapture log;
  struct Case {
    const char* what;
    std::string host, path;
    nlohmann::ordered_json params;
  };
  const Case cases[] = {
      {"parameter named basic", server.host(), "/api/reward", {{"basic", 1}}},
      {"parameters not an object", server.host(), "/api/reward", nlohmann::ordered_json::array({1})},
      {"path extending the host", server.host(), ".evil.test/api", nullptr},
      {"host with a path", "evil.test/x", "/api/reward", nullptr},
      {"empty host", "", "/api/reward", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(c.host);
    ApiResp<Reward> r = Post(c.path, c.params);
    EXPECT_FALSE(r.IsSuc());
    EXPECT_EQ(r.errCode, -1);
    EXPECT_NE(r.msg.find("not sent"), std::string::npos) << r.msg;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"basic\""));
  EXPECT_TRUE(seen.empty());

  // With no settings installed there are no keys to encrypt with, so even a well-formed request is
  // refused.
  Net::NetConfig::Clear();
  Use(server.host());
  ApiResp<Reward> r = Post("/api/reward");
  EXPECT_EQ(r.errCode, -1);
  EXPECT_NE(r.msg.find("settings"), std::string::npos) << r.msg;
}

TEST_F(NetClientTest, LogModeWritesTheStepsButNoSecret) {
  engine::LogCapture log;
  Orvane::Util::IsLog = true;
  Post("/api/reward", {{"level", 1}});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "requestUrl:https://" + server.host() + "/api/reward"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "requestDataStr:{\"basic\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "decryptData:{\"status\":\"success\""));
  for (const auto& e : log.Entries()) {
    // The three are random texts of 15 or 16 characters, so finding one in a log entry means it
    // was written there, not that it matched by chance.
    for (const std::string& secret : {keys.settings.aesKey, keys.settings.answerIv, keys.settings.signKey}) {
      EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    }
  }
}

TEST(NetClientHost, Validation) {
  for (const char* good : {"api.example.com", "127.0.0.1:8443", "a-b.c", "localhost"}) {
    EXPECT_TRUE(NetClient::IsValidHost(good)) << good;
  }
  // Ports run from 1 to 65535, so 0, 65536 and an empty port all fail. Schemes, user names, paths,
  // queries and bracketed IPv6 addresses are no part of a host here.
  for (const char* bad : {"", "https://x.com", "x.com/path", "user@x.com", "x.com:", "x.com:0", "x.com:65536",
                          "x..com", "-x.com", "x .com", "x.com?q", "x.com#f", "x.com:80:80", "[::1]"}) {
    EXPECT_FALSE(NetClient::IsValidHost(bad)) << bad;
  }
  // The second list takes the direct neighbours 3010, 3014 and 4001, so a range that is one too
  // wide is caught.
  for (int64_t code : {3011, 3012, 3013, 4002}) EXPECT_TRUE(NetClient::IsNeedHandleError(code));
  for (int64_t code : {0, -1, 3010, 3014, 4001}) EXPECT_FALSE(NetClient::IsNeedHandleError(code));
}

TEST(NetSettings, FileProblemsAreLoggedWithoutValues) {
  // Settings installed by an earlier test would still be active and would spoil the null check
  // below.
  Net::NetConfig::Clear();
  engine::LogCapture log;
  bt_test::ScratchDir dir;
  EXPECT_FALSE(Net::NetConfig::LoadFile(dir / "absent.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no settings file"));

  // The aesKey has 15 characters, one short of the required 16. Its readable value makes a leak
  // into the log easy to search for.
  auto bad = dir.Write("bad.json", R"({"aesKey":"TOPSECRETVALUE!","answerIv":"x","signKey":"s","rsaPublicKeyXml":"r"})");
  EXPECT_FALSE(Net::NetConfig::LoadFile(bad));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"aesKey\" must be 16"));
  for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find("TOPSECRET"), std::string::npos) << e.text;
  EXPECT_EQ(Net::NetConfig::Active(), nullptr);

  ServiceKeys keys;
  nlohmann::json good = {{"aesKey", keys.settings.aesKey}, {"answerIv", keys.settings.answerIv},
                         {"signKey", keys.settings.signKey}, {"rsaPublicKeyXml", keys.settings.rsaPublicKeyXml}};
  EXPECT_TRUE(Net::NetConfig::LoadFile(dir.Write("good.json", good.dump())));
  ASSERT_NE(Net::NetConfig::Active(), nullptr);
  EXPECT_EQ(Net::NetConfig::Active()->rsa.bits(), 512);

  // Only the modulus is damaged, so the exception can come from nothing else in the settings.
  Net::NetSettings broken = keys.settings;
  broken.rsaPublicKeyXml = "<RSAKeyValue><Modulus>!!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>";
  try {
    Net::NetConfig::Install(broken);
    ADD_FAILURE() << "Install accepted a broken key";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("not base64"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// postToMain stays unset here, so the callback has to wait in the default dispatcher until Drain.
// That holds even though the request is refused at once: the count is 0 after posting and 1 after
// draining.
TEST(NetClientDispatch, AnswersComeThroughTheMainThreadDispatcherByDefault) {
  testsupport::SdkFixture sdk;
  engine::LogCapture log;
  ServiceKeys keys;
  Net::NetConfig::Install(keys.settings);
  Net::NetClientOptions options;
  options.host = [] { return std::string("127.0.0.1:9"); };
  NetClient::SetOptions(options);
  int calls = 0;
  // Refused before sending, so nothing leaves the process.
  NetClient::PostWithUrl<Reward>("/api/reward", {{"basic", true}}, [&](ApiResp<Reward> r) {
    ++calls;
    EXPECT_EQ(r.errCode, -1);
  });
  EXPECT_EQ(calls, 0);
  sdk.Drain();
  EXPECT_EQ(calls, 1);
}

}  // namespace
