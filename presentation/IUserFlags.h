#pragma once

#include <string>

namespace korvath {

// The per-user switches of the profile as the presentation needs them: whether the profile is
// loaded, and writing a flag (on the backend, or in the local save while offline).
class IUserFlags {
 public:
  virtual ~IUserFlags() = default;
  virtual bool loaded() const = 0;
  virtual void AddFlag(const std::string& flag) = 0;
  virtual void RemoveFlag(const std::string& flag) = 0;
};

}  // namespace korvath
