#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace korvath {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: every byte but letters, digits and "-._~" percent-encoded.
std::string FormEncode(const FormFields& fields);
// The fields of an encoded form in order; none when it is malformed.
std::optional<FormFields> FormDecode(const std::string& body);

// One form upload, finished once the server answered or the exchange failed. Safe to read
// from any thread.
class FormRequest {
 public:
  explicit FormRequest(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  bool isDone() const;
  std::string error() const;  // "" after a 2xx answer
  void Finish(std::string error);

 private:
  mutable std::mutex mutex_;
  bool done_ = false;
  std::string error_;
  const std::string url_;
};

// HTTP form posts (the analytics uploads).
class IFormPoster {
 public:
  virtual ~IFormPoster() = default;
  // Starts a POST of the fields to the path of the poster's host.
  virtual std::shared_ptr<FormRequest> Post(const std::string& path, const FormFields& fields) = 0;
};

// Form posts to "http://HOST:PORT", one after another on a worker thread. An unusable address
// finishes every request with an error.
class HttpFormPoster : public IFormPoster {
 public:
  explicit HttpFormPoster(const std::string& address, double timeoutSeconds = 10);
  ~HttpFormPoster() override;

  std::shared_ptr<FormRequest> Post(const std::string& path, const FormFields& fields) override;

 private:
  void Work();

  std::string address_, host_, port_;
  bool usable_ = false;
  double timeoutSeconds_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<std::shared_ptr<FormRequest>, std::string>> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace korvath
