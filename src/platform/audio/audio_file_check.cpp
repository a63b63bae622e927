/*
 * Judges a path from file-system metadata alone, never opening the file, so a FIFO or device
 * cannot block the check itself.
 */
#include "platform/audio/audio_file_check.h"

#include <filesystem>
#include <system_error>

namespace mivo {

std::string AudioFileProblem(const std::string& path, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);  // follows links: the target counts
    if (error) return "cannot open it: " + error.message();
    if (!fs::is_regular_file(status)) return "not a regular file";
    const std::uintmax_t bytes = fs::file_size(path, error);
    if (error) return "cannot read its size: " + error.message();
    // The limit itself passes: with maxBytes 100, a 100-byte file is accepted and 101 bytes is
    // refused.
    if (bytes > maxBytes) {
        return std::to_string(bytes) + " bytes, more than the limit of " + std::to_string(maxBytes);
    }
    return {};
}

}  // namespace mivo
