/*
 * Gives tests files on disk to work with: a uniquely named directory that lives as long as its
 * ScratchDir object, and whole-file writing and reading in binary, so bytes pass through without
 * newline translation.
 */
#include "support/scratch.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

ScratchDir::ScratchDir()
{
    // A new directory of a random name: created, so no other test can have it.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = temporary / ("binconv-" + std::to_string(random()));
        // False means the name is already taken, so another is drawn; other failures throw at
        // once.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch directory");
}

ScratchDir::~ScratchDir()
{
    // With an error code, remove_all reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings out errors in buffered bytes; a failed open also shows here.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::string repeat(std::string_view text, std::size_t times)
{
    std::string result;
    result.reserve(text.size() * times);
    for (std::size_t n = 0; n < times; ++n)
        result += text;
    return result;
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    // An empty file sets failbit on bytes, but str() still returns an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace testsupport
