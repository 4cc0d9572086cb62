/*
 * Encodes and decodes form bodies and posts them over HTTP from one worker thread. Post queues an
 * encoded body beside a shared request object, Work takes the jobs in order and blocks on each
 * exchange, and the outcome lands in the request, which the caller can poll. The poster's mutex
 * guards the queue and the stop flag; the address parts are set before the worker starts and stay
 * unchanged, so both threads read them without it.
 */
#include "platform/network/FormPoster.h"

#include <cctype>

#include "platform/network/ServerAddress.h"
#include "platform/network/HttpExchange.h"

namespace korvath {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns '+' into a space and a '%' with two hex digits into one byte: "%2F" gives 2 * 16 + 15 =
// 47, a slash. Yields nothing when a '%' lacks its two digits.
std::optional<std::string> Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FormEncode(const FormFields& fields) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  auto escape = [&](const std::string& text) {
    // Unsigned, since isalnum is undefined for negative values and the shift below must give an
    // index from 0 to 15. A space becomes "%20", not '+'.
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '&';
    escape(fields[i].first);
    out += '=';
    escape(fields[i].second);
  }
  return out;
}

std::optional<FormFields> FormDecode(const std::string& body) {
  FormFields fields;
  if (body.empty()) return fields;
  size_t start = 0;
  // The "<=" also takes the empty piece after a trailing '&': "a=1&" gives ("a", "1") and ("",
  // "").
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    size_t equals = pair.find('=');
    // Without '=', equals is npos and the whole piece becomes the name, with an empty value.
    auto name = Unescape(pair.substr(0, equals));
    auto value = Unescape(equals == std::string::npos ? "" : pair.substr(equals + 1));
    if (!name || !value) return std::nullopt;
    fields.emplace_back(std::move(*name), std::move(*value));
    start = end + 1;
  }
  return fields;
}

bool FormRequest::isDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

std::string FormRequest::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

// Both fields change under one lock, so a reader that sees done also finds the final error.
void FormRequest::Finish(std::string error) {
  std::lock_guard lock(mutex_);
  error_ = std::move(error);
  done_ = true;
}

HttpFormPoster::HttpFormPoster(const std::string& address, double timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {
  if (std::optional<ServerAddress> parsed = ServerAddress::Parse(address)) {
    usable_ = true;
    host_ = parsed->host;
    port_ = std::to_string(parsed->port);
    address_ = "http://" + parsed->HostPort();  // the server's HTTP side, whichever scheme named it
  }
  worker_ = std::thread([this] { Work(); });
}

HttpFormPoster::~HttpFormPoster() {
  // Unsent jobs are finished with an error, so that a caller polling isDone does not wait forever.
  // The worker finishes a request already on its way before join returns.
  decltype(jobs_) dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  ready_.notify_all();
  worker_.join();
  for (auto& [request, body] : dropped) request->Finish("not sent: the poster stopped");
}

std::shared_ptr<FormRequest> HttpFormPoster::Post(const std::string& path, const FormFields& fields) {
  auto request = std::make_shared<FormRequest>(address_ + path);
  {
    std::lock_guard lock(mutex_);
    jobs_.emplace_back(request, FormEncode(fields));
  }
  ready_.notify_one();
  return request;
}

void HttpFormPoster::Work() {
  for (;;) {
    std::pair<std::shared_ptr<FormRequest>, std::string> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto& [request, body] = job;
    if (!usable_) {
      request->Finish("no usable analytics address");
      continue;
    }
    // Post built the URL as address_ + path, so cutting address_ off its front gives the path
    // back.
    std::string path = request->url().substr(address_.size());
    HttpResult answer =
        HttpPost(host_, port_, path, "application/x-www-form-urlencoded", body, "", timeoutSeconds_, 64 << 10);
    if (!answer.reached)
      request->Finish(answer.failure);
    else if (answer.status < 200 || answer.status >= 300)
      request->Finish("HTTP " + std::to_string(answer.status) + ": " + answer.body.substr(0, 200));
    else
      request->Finish("");
  }
}

}  // namespace korvath
