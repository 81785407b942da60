/*
 * Checks the built shared library from outside: that its dynamic symbol table defines exactly the
 * names in api, that dlopen binds each of them, and that node operations reach the descriptor they
 * are given. definedDynamicSymbols reads the ELF file byte by byte through readAt, so the export
 * check does not go through the dynamic loader at all. The load tests fetch functions with dlsym
 * and call them through cast pointer types, which must match the library's real signatures. A
 * nonblocking pipe gives a descriptor that read and write work on but that refuses the hidraw
 * ioctls.
 */
#include "platform/hidplatform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

#include <linux/hidraw.h>
#include <sys/ioctl.h>

namespace {

// The whole exported interface. The export test compares sets for equality, so a function exported
// but not listed here fails it just as a listed name the library lacks does; the load test also
// runs dlsym on each entry.
const std::set<std::string> api = {
    "vrxhid_api_version",
    "vrxhid_enumerate",
    "vrxhid_free_list",
    "vrxhid_monitor_fd",
    "vrxhid_monitor_drain",
    "vrxhid_open",
    "vrxhid_close",
    "vrxhid_read",
    "vrxhid_write",
    "vrxhid_get_feature",
    "vrxhid_set_feature",
    "vrxhid_get_input_report",
    "vrxhid_set_output_report",
    "vrxhid_device_control",
    "vrxhid_input_queue_length",
    "vrxhid_driver_version",
    "vrxhid_parse_descriptor",
    "vrxhid_free_preparsed",
    "vrxhid_get_caps",
    "vrxhid_get_link_collection_nodes",
    "vrxhid_get_specific_button_caps",
    "vrxhid_get_specific_value_caps",
    "vrxhid_max_data_list_length",
    "vrxhid_max_usage_list_length",
    "vrxhid_get_data",
    "vrxhid_set_data",
    "vrxhid_get_usages",
    "vrxhid_get_usages_ex",
    "vrxhid_set_usages",
    "vrxhid_unset_usages",
    "vrxhid_usage_list_difference",
    "vrxhid_translate_usages_to_i8042_scan_codes",
    "vrxhid_get_usage_value",
    "vrxhid_set_usage_value",
    "vrxhid_get_scaled_usage_value",
    "vrxhid_set_scaled_usage_value",
    "vrxhid_get_usage_value_array",
    "vrxhid_set_usage_value_array",
    "vrxhid_get_extended_attributes",
    "vrxhid_initialize_report_for_id",
};

// Copies a T from offset in the loaded file and returns false when fewer than sizeof(T) bytes
// remain. The bound is a subtraction taken after offset <= size, so a huge offset from a bad
// header cannot wrap offset + sizeof(T) around. With a 100-byte file, offset 96 and an 8-byte T,
// 100 - 96 = 4 < 8 gives false.
template <typename T> bool readAt(const std::vector<char>& file, uint64_t offset, T& out)
{
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The global and weak symbols a 64-bit ELF file defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const std::string& path)
{
    // An unreadable path gives an empty vector, the header read fails and the set comes back
    // empty, so the export test then reports every api name as missing.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::set<std::string> names;
    Elf64_Ehdr header;
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return names;
    // Section headers that cannot be read, or that are not SHT_DYNSYM, are skipped; sh_link of the
    // dynamic symbol table names the section that holds its string table.
    for (uint16_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols, strings;
        if (!readAt(file, header.e_shoff + uint64_t{i} * sizeof(Elf64_Shdr), symbols) ||
            symbols.sh_type != SHT_DYNSYM ||
            !readAt(file, header.e_shoff + uint64_t{symbols.sh_link} * sizeof(Elf64_Shdr), strings))
            continue;
        // Steps through the section one Elf64_Sym record at a time, from sh_offset up to sh_offset
        // + sh_size.
        for (uint64_t offset = symbols.sh_offset; offset < symbols.sh_offset + symbols.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            // Keeps only defined, non-local symbols whose name offset lies inside both the string
            // table and the file; imported functions are undefined there and are left out, and so
            // is the null symbol at index 0.
            if (!readAt(file, offset, symbol) || symbol.st_shndx == SHN_UNDEF ||
                ELF64_ST_BIND(symbol.st_info) == STB_LOCAL || symbol.st_name >= strings.sh_size ||
                strings.sh_offset + symbol.st_name >= file.size())
                continue;
            const char* name = file.data() + strings.sh_offset + symbol.st_name;
            // strnlen is bounded by the bytes left in the file, so a string table with no final
            // NUL cannot read past the buffer.
            names.insert(std::string(name, strnlen(name, file.size() - strings.sh_offset - symbol.st_name)));
        }
    }
    return names;
}

TEST(SharedLibrary, ExportsExactlyTheInterface)
{
    EXPECT_EQ(definedDynamicSymbols(VRXHID_LIBRARY_FILE), api);
}

TEST(SharedLibrary, LoadsAndBindsEveryFunction)
{
    // RTLD_NOW resolves every undefined symbol during dlopen, so a library that needs a symbol
    // nothing provides fails here instead of at its first call.
    void* library = dlopen(VRXHID_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string& name : api)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;

    const auto version = reinterpret_cast<int (*)()>(dlsym(library, "vrxhid_api_version"));
    const auto open = reinterpret_cast<int (*)(const char*)>(dlsym(library, "vrxhid_open"));
    ASSERT_TRUE(version && open);
    EXPECT_EQ(version(), VRXHID_API_VERSION);
    // Errors come back as negative errno values, not -1 with errno set; a path that does not exist
    // gives -ENOENT.
    EXPECT_EQ(open("/dev/vrx-no-such-node"), -ENOENT);

    // The controller watches one descriptor for its whole life: every call must give the same one.
    const auto monitorFd = reinterpret_cast<int (*)()>(dlsym(library, "vrxhid_monitor_fd"));
    const auto drain = reinterpret_cast<int (*)()>(dlsym(library, "vrxhid_monitor_drain"));
    ASSERT_TRUE(monitorFd && drain);
    // Comparing two calls catches a library that would make a new descriptor on each call.
    EXPECT_EQ(monitorFd(), monitorFd());
    // A drain with nothing pending must still return zero or more, never a negative error.
    EXPECT_GE(drain(), 0);

    // This machine's own nodes, whatever they are: the list must come back whole and be freed.
    const auto enumerate = reinterpret_cast<int (*)(vrxhid_device_info**, size_t*)>(dlsym(library, "vrxhid_enumerate"));
    const auto freeList = reinterpret_cast<void (*)(vrxhid_device_info*)>(dlsym(library, "vrxhid_free_list"));
    ASSERT_TRUE(enumerate && freeList);
    vrxhid_device_info* list = nullptr;
    size_t count = 0;
    // Zero means success; the next check then requires an empty result to be a null list, and a
    // non-empty one a non-null list.
    ASSERT_EQ(enumerate(&list, &count), 0);
    EXPECT_EQ(count == 0, list == nullptr);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(std::strncmp(list[i].node, "/dev/hidraw", 11), 0) << list[i].node;
    // Called even when count is zero and list is null.
    freeList(list);
    dlclose(library);
}

// Function is a plain function type, so bound<ssize_t(int, void*, size_t)> returns a pointer to a
// function of that type.
template <typename Function> Function* bound(void* library, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(library, name));
}

// A pipe stands in for a node: what the library writes comes back through its read, and the requests only
// a hidraw node answers are refused by the node rather than by the library.
TEST(SharedLibrary, NodeOperationsReachTheNode)
{
    void* library = dlopen(VRXHID_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto read = bound<ssize_t(int, void*, size_t)>(library, "vrxhid_read");
    const auto write = bound<ssize_t(int, const void*, size_t)>(library, "vrxhid_write");
    const auto close = bound<void(int)>(library, "vrxhid_close");
    const auto getFeature = bound<ssize_t(int, void*, size_t)>(library, "vrxhid_get_feature");
    const auto setFeature = bound<ssize_t(int, const void*, size_t)>(library, "vrxhid_set_feature");
    const auto getInput = bound<ssize_t(int, void*, size_t)>(library, "vrxhid_get_input_report");
    const auto setOutput = bound<ssize_t(int, const void*, size_t)>(library, "vrxhid_set_output_report");
    const auto control =
        bound<ssize_t(int, unsigned long, const void*, size_t, void*, size_t)>(library, "vrxhid_device_control");
    const auto queueLength = bound<int(int)>(library, "vrxhid_input_queue_length");
    const auto driverVersion = bound<int(char*, size_t)>(library, "vrxhid_driver_version");
    ASSERT_TRUE(read && write && close && getFeature && setFeature && getInput && setOutput && control && queueLength &&
                driverVersion);

    int ends[2] = {-1, -1};
    // O_NONBLOCK makes the second read return -EAGAIN at once instead of waiting on an empty pipe.
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    // A report number byte of 0 followed by one data byte, so 2 bytes travel through the pipe.
    const uint8_t report[2] = {0, 'K'};
    EXPECT_EQ(write(ends[1], report, sizeof report), 2);
    uint8_t buffer[8] = {};
    EXPECT_EQ(read(ends[0], buffer, sizeof buffer), 2);
    EXPECT_EQ(buffer[1], 'K');
    // The pipe is now empty, and the library hands the errno back negated.
    EXPECT_EQ(read(ends[0], buffer, sizeof buffer), -EAGAIN);

    // ENOTTY is the kernel's answer to an ioctl the file does not support, so these results show
    // that the library did issue the request to the descriptor.
    EXPECT_EQ(getFeature(ends[0], buffer, sizeof buffer), -ENOTTY);
    EXPECT_EQ(setFeature(ends[0], buffer, sizeof buffer), -ENOTTY);
    EXPECT_EQ(getInput(ends[0], buffer, sizeof buffer), -ENOTTY);
    EXPECT_EQ(setOutput(ends[0], buffer, sizeof buffer), -ENOTTY);
    int size = 0;
    EXPECT_EQ(control(ends[0], HIDIOCGRDESCSIZE, nullptr, 0, &size, sizeof size), -ENOTTY);
    // An output buffer smaller than an int is refused with -EINVAL; the pipe would have answered
    // -ENOTTY, so the size check runs before the ioctl is made.
    EXPECT_EQ(control(ends[0], HIDIOCGRDESCSIZE, nullptr, 0, &size, sizeof size - 1), -EINVAL);
    EXPECT_EQ(queueLength(ends[0]), -ENOTTY);

    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    char release[sizeof names.release] = {};
    // The driver version is the kernel release string that uname reports, and the return value is
    // its length without the NUL.
    EXPECT_EQ(driverVersion(release, sizeof release), static_cast<int>(std::strlen(names.release)));
    EXPECT_STREQ(release, names.release);

    close(ends[0]);
    close(ends[1]);
    // F_GETFD on a closed descriptor returns -1, which shows that the library's close really
    // closed the pipe end.
    EXPECT_EQ(::fcntl(ends[0], F_GETFD), -1) << "closed by the library";
    dlclose(library);
}

} // namespace
