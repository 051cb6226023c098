#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh temporary directory, removed with everything in it at the end of scope.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string repeat(std::string_view text, std::size_t times);
std::string readFile(const std::filesystem::path& file);

} // namespace testsupport
