// The normal build has no libFuzzer: this main feeds every file named on the command line (or found in
// a folder named there) through the harness once, so a test run replays the whole corpus, and a crash
// input found by a fuzzing run stays a test once it is added to the corpus.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::cout << file.filename().string() << " (" << bytes.size() << " bytes)" << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg = argv[i];
        if (!std::filesystem::is_directory(arg)) {
            Replay(arg);
            ++count;
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (auto& entry : std::filesystem::directory_iterator(arg))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (auto& f : files)
            Replay(f);
        count += files.size();
    }
    std::cout << count << " inputs replayed" << std::endl;
    // An empty corpus would pass without testing anything.
    return count > 0 ? 0 : 1;
}
