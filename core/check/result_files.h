#pragma once
// The files a check run leaves in the output folder.

#include <filesystem>
#include <string_view>

namespace files {
class TextFileWriter;
}

namespace check {

class ResultGrid;

inline constexpr std::string_view kStartStopFile = "startstopanl.txt";
inline constexpr std::string_view kRunGridFile = "diff_anlagen1.txt";
inline constexpr std::string_view kDownloadGridFile = "diff_anlagen.txt";

// Both throw std::runtime_error when the file cannot be written.
void saveGrid(const ResultGrid& grid, const std::filesystem::path& file);
void saveStartStop(std::string_view startStamp, std::string_view stopStamp,
                   const std::filesystem::path& file);

// The same contents into files being written, for a caller that puts them
// in place itself.
void writeGrid(files::TextFileWriter& out, const ResultGrid& grid);
void writeStartStop(files::TextFileWriter& out, std::string_view startStamp,
                    std::string_view stopStamp);

}  // namespace check
