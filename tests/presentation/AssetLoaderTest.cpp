/*
 * Checks how bundles are loaded from files and over HTTP and HTTPS, verified against a SHA-256
 * hash and kept in a cache. LoadNow starts a load and runs scene frames until the callback or an
 * error line arrives, so the tests read like blocking calls although the work spans frames. The
 * load finds its cache through BundleCache::SetCurrent, which is shared by the whole process: the
 * fixture sets it and clears it again, and some tests swap it. Web tests talk to OneFileServer,
 * which runs on a thread of its own and counts requests, so a test can tell a download from a
 * cache hit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/BundleCache.h"
#include "platform/files/Sha256.h"
#include "presentation/AssetLoader.h"
#include "tests/platform/TempFolder.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/presentation/TestCertificates.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;

// The empty string and "abc" each fit in one padded block of 64 bytes. The 1000 characters fill 15
// blocks and leave 40 bytes over, which exercises carrying the state from block to block.
TEST(Sha256Test, KnownDigests) {
  EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256::Hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

class AssetLoaderTest : public ::testing::Test {
 protected:
  // The cache takes its folder from the member declared before it, so folder has to stay ahead of
  // cache in the class.
  AssetLoaderTest() : cache(folder.path() / "cache") {
    BundleCache::SetCurrent(&cache);
    bundle = folder.path() / "tracks.txt";
    // Binary mode keeps the newline at the end as one byte on every platform, so the hash of the
    // file equals the hash of the string.
    std::ofstream(bundle, std::ios::binary) << text;
  }
  // This body runs before the fixture's members are destroyed, so the current cache is reset while
  // cache itself still exists.
  ~AssetLoaderTest() override { BundleCache::SetCurrent(nullptr); }

  // Frames until the load has called back or logged its error.
  std::optional<TextAsset> LoadNow(const std::string& url, const std::string& sha) {
    std::optional<TextAsset> got;
    bool called = false;
    AssetLoader::Load<TextAsset>(*host, url, sha, [&](std::optional<TextAsset> asset) {
      called = true;
      got = std::move(asset);
    });
    // Errors are counted, not just looked for, because a test may cause several: a line from an
    // earlier refusal must not end the wait for this load.
    const size_t errors = Errors();
    // Stops after 2000 frames, at least two seconds, so a load that hangs fails the test and does
    // not block it. The sleep leaves time for work on other threads between frames.
    for (int frame = 0; frame < 2000 && !called && Errors() == errors; ++frame) {
      scene.host.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A refusal and a timeout both come back as an empty result, which is why the tests also check
    // the log for the reason.
    if (!called) return std::nullopt;
    return got;
  }
  size_t Errors() const {
    return std::count_if(scene.logLines.begin(), scene.logLines.end(),
                         [](const std::string& line) { return line.find("WWW download error:") != std::string::npos; });
  }

  PresentationScene scene;
  Component* host = scene.rt.CreateObject("Loader")->AddComponent<Component>();
  TempFolder folder;
  BundleCache cache;
  std::filesystem::path bundle;
  const std::string text = "korvathMarch,korvathEmbers\n";
};

TEST_F(AssetLoaderTest, ABundleIsCheckedFetchedOnceAndThenServedFromTheCache) {
  std::string sha = Sha256::Hex(text);
  // The hash is worked out from the string, not from the file, so it is independent of what the
  // loader reads. The asset's name is the last part of the address.
  std::optional<TextAsset> asset = LoadNow("file://" + bundle.string(), sha);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, text);
  EXPECT_EQ(asset->name, "tracks.txt");
  EXPECT_TRUE(scene.Logged("tracks.txt fetched"));

  std::filesystem::remove(bundle);  // the same address and version come from the cache now
  asset = LoadNow("file://" + bundle.string(), sha);
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, text);
  EXPECT_TRUE(scene.Logged("tracks.txt from the cache"));
}

TEST_F(AssetLoaderTest, AWrongHashAMissingFileAndAMalformedAddressAreRefusedWithoutACallback) {
  EXPECT_FALSE(LoadNow(bundle.string(), Sha256::Hex("something else")));
  EXPECT_TRUE(scene.Logged("WWW download error:the bundle"));
  EXPECT_FALSE(LoadNow((folder.path() / "missing").string(), Sha256::Hex(text)));
  EXPECT_TRUE(scene.Logged("WWW download error:cannot read"));
  // Host and port are fine but the path is missing, so the address is refused for its form. The
  // message repeats the scheme that was used.
  EXPECT_FALSE(LoadNow("https://127.0.0.1:443", Sha256::Hex(text)));
  EXPECT_TRUE(scene.Logged("WWW download error:not an address https://HOST[:PORT]/PATH"));
  EXPECT_FALSE(LoadNow("http://127.0.0.1:80", Sha256::Hex(text)));
  EXPECT_TRUE(scene.Logged("WWW download error:not an address http://HOST[:PORT]/PATH"));
  // A refused bundle is not kept: the right file afterwards is fetched, not served from the cache.
  EXPECT_TRUE(LoadNow(bundle.string(), Sha256::Hex(text)));
}

TEST_F(AssetLoaderTest, WithoutACacheTheLoadWaits) {
  BundleCache::SetCurrent(nullptr);
  bool called = false;
  AssetLoader::Load<TextAsset>(*host, bundle.string(), Sha256::Hex(text), [&](std::optional<TextAsset>) { called = true; });
  scene.host.RunFrames(3);
  EXPECT_FALSE(called);
  // The same load goes on once a cache is there: nothing starts it again, yet its callback has to
  // arrive within the frames below.
  BundleCache::SetCurrent(&cache);
  for (int frame = 0; frame < 2000 && !called; ++frame) {
    scene.host.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(called);
}

// A web server on the loopback address that answers every GET with one body, or 404 for other
// paths; over TLS with the given certificate when there is one.
class OneFileServer {
 public:
  OneFileServer(std::string path, std::string body, std::optional<TestIdentity> identity = std::nullopt)
      : path_(std::move(path)), body_(std::move(body)) {
    // The TLS context has to be complete before the first accept, since tls_ decides for each
    // connection whether a handshake comes first.
    if (identity) {
      tls_.emplace(ssl::context::tls_server);
      tls_->use_certificate_chain(boost::asio::buffer(identity->certificatePem));
      tls_->use_private_key(boost::asio::buffer(identity->keyPem), ssl::context::pem);
    }
    Accept();  // work for the context before it runs
    thread_ = std::thread([this] { io_.run(); });
  }
  // Stopping makes run() return although an accept is still pending. The join has to come before
  // the members are destroyed, because the handlers on that thread use them through this.
  ~OneFileServer() {
    io_.stop();
    thread_.join();
  }
  std::string Address() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(acceptor_.local_endpoint().port());
  }
  int requests() const { return requests_; }

 private:
  // Each accepted connection queues the next accept, so the server takes any number of them, one
  // after another or overlapping, on its single thread. An accept error ends the chain.
  void Accept() {
    acceptor_.async_accept([this](beast::error_code ec, boost::asio::ip::tcp::socket socket) {
      if (ec) return;
      if (tls_) {
        auto stream = std::make_shared<beast::ssl_stream<beast::tcp_stream>>(std::move(socket), *tls_);
        // The handler holds the stream, which keeps the connection alive during the handshake. If
        // that fails, nothing holds it any more and it closes without a request having been
        // counted.
        stream->async_handshake(ssl::stream_base::server, [this, stream](beast::error_code ec) {
          if (!ec) Answer(stream);
        });
      } else {
        Answer(std::make_shared<beast::tcp_stream>(std::move(socket)));
      }
      Accept();
    });
  }
  template <typename Stream>
  void Answer(std::shared_ptr<Stream> stream) {
    auto buffer = std::make_shared<beast::flat_buffer>();
    auto request = std::make_shared<http::request<http::string_body>>();
    // The read works on references, so the handler carries the stream, the buffer and the request
    // to keep them alive until it is done.
    http::async_read(*stream, *buffer, *request, [this, stream, buffer, request](beast::error_code ec, size_t) {
      if (ec) return;
      // Counted before the path is looked at, so a request answered with 404 counts too.
      ++requests_;
      // The address names its port, so the host header must too.
      std::string host = "127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port());
      bool found = request->target() == path_ && (*request)[http::field::host] == host;
      // 11 is Beast's way of writing HTTP/1.1.
      auto response = std::make_shared<http::response<http::string_body>>(found ? http::status::ok : http::status::not_found, 11);
      response->body() = found ? body_ : "";
      // Sets the content length from the body, so it has to follow the assignment of the body.
      response->prepare_payload();
      // The empty handler is there for what it captures: stream and response must live until the
      // write is done. After that the last reference goes and the connection closes.
      http::async_write(*stream, *response, [stream, response](beast::error_code, size_t) {});
    });
  }

  std::string path_, body_;
  std::optional<ssl::context> tls_;
  boost::asio::io_context io_;
  // Port 0 lets the system pick a free one, so servers do not collide. It is bound during
  // construction, so Address() can name it as soon as the object exists.
  boost::asio::ip::tcp::acceptor acceptor_{io_, {boost::asio::ip::make_address("127.0.0.1"), 0}};
  // Raised on the server's thread and read on the test's, hence atomic.
  std::atomic<int> requests_ = 0;
  std::thread thread_;
};

TEST_F(AssetLoaderTest, AWebBundleIsDownloadedOffTheMainThreadCheckedAndThenServedFromTheCache) {
  OneFileServer server("/bundles/tracks.txt", text);
  std::string url = server.Address() + "/bundles/tracks.txt";
  std::optional<TextAsset> asset = LoadNow(url, Sha256::Hex(text));
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, text);
  EXPECT_EQ(asset->name, "tracks.txt");
  EXPECT_TRUE(LoadNow(url, Sha256::Hex(text)));
  EXPECT_EQ(server.requests(), 1);  // the second came from the cache
  EXPECT_FALSE(LoadNow(server.Address() + "/bundles/other.txt", Sha256::Hex(text)));
  EXPECT_TRUE(scene.Logged("status 404"));
  EXPECT_FALSE(LoadNow(url, Sha256::Hex("something else")));  // a body without the expected hash is refused
  EXPECT_TRUE(scene.Logged("WWW download error:the bundle"));
}

// The test authority, trusted by a cache of its own in place of the system's authorities.
class AssetLoaderHttpsTest : public AssetLoaderTest {
 protected:
  // Must be declared before trusting, whose initialiser writes this certificate to a file and
  // hands its path to the cache.
  TestIdentity authority = MakeTestAuthority("korvath test authority");
  BundleCache trusting{folder.path() / "trusting", folder.Touch("authority.pem", authority.certificatePem)};
};

TEST_F(AssetLoaderHttpsTest, ABundleFromAServerWhoseCertificateVerifiesIsFetchedAndChecked) {
  BundleCache::SetCurrent(&trusting);
  // The certificate has to name the address just as the URL gives it, as an IP entry, for the
  // verification to succeed.
  OneFileServer server("/bundles/tracks.txt", text, MakeServerCertificate(authority, "IP:127.0.0.1"));
  std::string url = server.Address() + "/bundles/tracks.txt";
  std::optional<TextAsset> asset = LoadNow(url, Sha256::Hex(text));
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->text, text);
  EXPECT_EQ(asset->name, "tracks.txt");
  EXPECT_TRUE(scene.Logged("tracks.txt fetched"));
  EXPECT_FALSE(LoadNow(url, Sha256::Hex("something else")));  // the hash still decides
  EXPECT_TRUE(scene.Logged("WWW download error:the bundle"));
  // One request for the good load and one for the wrong hash: the copy cached under the right hash
  // is not used for another one.
  EXPECT_EQ(server.requests(), 2);
}

TEST_F(AssetLoaderHttpsTest, AServerWhoseCertificateDoesNotVerifyIsRefusedBeforeAnyRequest) {
  const TestIdentity stranger = MakeTestAuthority("someone else");
  struct Case {
    const char* what;
    TestIdentity certificate;
    const char* host;
    BundleCache* cache;
    // OpenSSL's text for the failed verification, which the log line has to quote in brackets.
    const char* reason;
  };
  const Case cases[] = {
      {"an authority nobody trusts", MakeServerCertificate(stranger, "IP:127.0.0.1"), "127.0.0.1", &trusting,
       "unable to get local issuer certificate"},
      {"the system's authorities", MakeServerCertificate(authority, "IP:127.0.0.1"), "127.0.0.1", &cache,
       "unable to get local issuer certificate"},
      {"another address", MakeServerCertificate(authority, "IP:127.0.0.2"), "127.0.0.1", &trusting,
       "IP address mismatch"},
      {"another name", MakeServerCertificate(authority, "DNS:elsewhere.invalid,IP:127.0.0.1"), "localhost", &trusting,
       "hostname mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BundleCache::SetCurrent(c.cache);
    OneFileServer server("/bundles/tracks.txt", text, c.certificate);
    // Keeps the colon, for example ":50123", so the port can follow a host other than the one in
    // Address().
    std::string port = server.Address().substr(server.Address().rfind(':'));
    EXPECT_FALSE(LoadNow(std::string("https://") + c.host + port + "/bundles/tracks.txt", Sha256::Hex(text)));
    EXPECT_TRUE(scene.Logged(std::string("WWW download error:cannot download https://") + c.host + port +
                             "/bundles/tracks.txt: the certificate of " + c.host + " does not verify (" + c.reason + ")"));
    // No request arrived, so the connection was given up during the handshake and the path was not
    // sent to a server that failed verification.
    EXPECT_EQ(server.requests(), 0);
  }
}

}  // namespace
