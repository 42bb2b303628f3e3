#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    explicit TempDir(const std::string& name = "quorvast") {
        std::random_device random;
        path_ = base() / (name + "-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    static std::filesystem::path base() {
#ifdef _WIN32
        // Under Wine the host's driver manager must reach the files too: the
        // Unix /tmp is drive Z.
        if (std::filesystem::exists("Z:\\tmp")) {
            return "Z:\\tmp";
        }
#endif
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path path_;
};

}  // namespace testing_support
