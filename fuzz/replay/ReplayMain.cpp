// Runs a fuzz target's entry point on the files given, without libFuzzer: the seeds and saved findings
// of every target are replayed by the normal tests. Each argument is a file or a folder of files (a
// folder that does not exist holds none). A target that writes seeds of its own at start
// (LLVMFuzzerInitialize, given a corpus folder) writes them into a temporary folder, and they are run
// too. A failing input aborts, as under libFuzzer; running no input at all is a failure as well, so that
// every target keeps seeds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The files of the folder, by name, or the file itself.
std::vector<fs::path> Inputs(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_directory(path, error))
        return fs::is_regular_file(path, error) ? std::vector<fs::path>{path} : std::vector<fs::path>{};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void Run(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    // An empty input is passed as libFuzzer passes it: a valid pointer and no bytes.
    static const std::uint8_t none = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &none : reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::string pattern = (fs::temp_directory_path() / "vrx-replay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path generated = pattern;
    if (LLVMFuzzerInitialize) {
        // Kept for the life of the program: a target may hold on to them (an application object does).
        static std::string program = argv[0];
        static std::string corpus = generated.string();
        static char* arguments[] = {program.data(), corpus.data(), nullptr};
        static int count = 2;
        static char** pointer = arguments;
        LLVMFuzzerInitialize(&count, &pointer);
    }

    std::vector<fs::path> files = Inputs(generated);
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> more = Inputs(argv[i]);
        files.insert(files.end(), more.begin(), more.end());
    }
    for (const fs::path& file : files)
        Run(file);
    std::error_code error;
    fs::remove_all(generated, error);
    std::printf("%zu inputs replayed\n", files.size());
    return files.empty() ? 1 : 0;
}
