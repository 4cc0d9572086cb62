#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace korvath {

// The web page around the game, in the web edition: script text evaluated in the page, and
// messages from the page addressed to a scene object by name. The desktop edition has no page.
class IPageScript {
 public:
  using MessageHandler =
      std::function<void(const std::string& objectName, const std::string& method, const std::string& argument)>;
  virtual ~IPageScript() = default;
  virtual void Evaluate(const std::string& script) = 0;
  // Messages are delivered on the main thread, between frames.
  virtual void SetMessageHandler(MessageHandler handler) = 0;
};

// No page: nothing is evaluated and no message ever arrives.
class NoPageScript : public IPageScript {
 public:
  void Evaluate(const std::string&) override {}
  void SetMessageHandler(MessageHandler) override {}
};

// A value as a single-quoted script string literal, escaped the way JSON escapes a string (and
// the quote itself), so that no value can end the literal or add script of its own.
std::string ScriptString(std::string_view value);

}  // namespace korvath
