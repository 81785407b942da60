#pragma once
// Reading sysfs attribute files and the KEY=VALUE lines of uevent files.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::platform {

// The whole content of a file of at most `maxBytes` bytes; nothing when it cannot be read or is longer.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, size_t maxBytes);

// A text attribute without its line end; empty when it is absent.
std::string readAttribute(const std::filesystem::path& file);

// The value of `key` in the text of a uevent file; nothing when the key is not there.
std::optional<std::string> ueventValue(std::string_view uevent, std::string_view key);

} // namespace vrx::platform
