// Runs a fuzz target over saved inputs: each argument is a file or a folder
// whose files (recursively, in name order) are each handed to the target
// once. Fails when no input was found, so a target cannot lose its corpus
// unnoticed; a crash or a sanitizer report fails the run.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec))
        {
            for (const auto& e : fs::recursive_directory_iterator(p, ec))
                if (e.is_regular_file())
                    inputs.push_back(e.path());
        }
        else if (fs::is_regular_file(p, ec))
            inputs.push_back(p);
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty())
    {
        fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const auto& p : inputs)
    {
        std::ifstream in(p, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
