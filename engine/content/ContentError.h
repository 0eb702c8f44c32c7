#pragma once
// A malformed or missing content file. The message always names the file, the JSON location
// (a JSON pointer such as /template/components/2/fields/speed) and what was expected.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string location, std::string problem)
        : std::runtime_error(file + (location.empty() ? std::string() : ": " + location) + ": " + problem),
          file_(std::move(file)),
          location_(std::move(location)),
          problem_(std::move(problem)) {}

    const std::string& File() const { return file_; }
    const std::string& Location() const { return location_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string file_;
    std::string location_;
    std::string problem_;
};

}  // namespace engine
