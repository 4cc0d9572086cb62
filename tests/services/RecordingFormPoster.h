/*
 * Stands in for the form poster in tests: Post stores the very request object it returns, so a
 * test can look up a post by path and finish it while the caller still holds it.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/network/FormPoster.h"

namespace korvath::test {

// The test form poster: records every post; its requests finish only when the test says so.
class RecordingFormPoster : public IFormPoster {
 public:
  struct Posted {
    std::string path;
    FormFields fields;
    std::shared_ptr<FormRequest> request;
    // The first field of that name wins; a missing field and an empty one both give "".
    std::string Field(const std::string& name) const {
      for (const auto& [key, value] : fields)
        if (key == name) return value;
      return "";
    }
  };
  std::vector<Posted> posted;

  std::shared_ptr<FormRequest> Post(const std::string& path, const FormFields& fields) override {
    auto request = std::make_shared<FormRequest>("http://analytics.test" + path);
    posted.push_back({path, fields, request});
    return request;
  }
  std::vector<Posted> To(const std::string& path) const {
    std::vector<Posted> found;
    for (const Posted& p : posted)
      if (p.path == path) found.push_back(p);
    return found;
  }
};

}  // namespace korvath::test
