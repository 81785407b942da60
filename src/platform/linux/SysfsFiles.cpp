/*
 * Reads sysfs files with plain open and read, up to a byte limit, and picks KEY=VALUE lines out of
 * uevent text. readAttribute builds on readSmallFile with the one-page limit and drops the
 * trailing line end. Failures come back as nothing or as empty text, never as an error code.
 */
#include "platform/linux/SysfsFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vrx::platform {
namespace {

// Sysfs serves a text attribute as at most one page.
constexpr size_t AttributeMaxBytes = 4096;

} // namespace

std::optional<std::string> readSmallFile(const std::filesystem::path& file, size_t maxBytes)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // One byte more than allowed tells a file that is too long from one that fits exactly.
    std::string content(maxBytes + 1, '\0');
    size_t filled = 0;
    // Reads until end of file or until the buffer, one byte over the limit, is full.
    while (filled < content.size()) {
        const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
        // A read cut short by a signal is retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    // With maxBytes 4, a 5-byte file fills all 5 bytes and is refused, while a 4-byte file hits
    // end of file and is kept.
    if (filled > maxBytes)
        return std::nullopt;
    content.resize(filled);
    return content;
}

std::string readAttribute(const std::filesystem::path& file)
{
    std::string text = readSmallFile(file, AttributeMaxBytes).value_or(std::string());
    // Only one trailing newline is removed; an unreadable or too long file gives empty text.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::optional<std::string> ueventValue(std::string_view uevent, std::string_view key)
{
    while (!uevent.empty()) {
        const size_t end = uevent.find('\n');
        const std::string_view line = uevent.substr(0, end);
        // The key must be followed by '=', so "HID" does not match "HID_ID=…"; "KEY=" gives an
        // empty value, not nothing, and the first matching line wins.
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
        if (end == std::string_view::npos)
            break;
        uevent.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace vrx::platform
