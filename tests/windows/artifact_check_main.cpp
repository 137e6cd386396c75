// artifact_check OBJDUMP IMAGE: checks a build of Korvandel.asi and its
// calls into the script hook, and reports its size and imports. Exit 0 for
// a good image, 1 for a faulty one.
#include "artifact_check.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: artifact_check OBJDUMP IMAGE\n";
        return 2;
    }
    const std::string image = argv[2];
    try {
        const PeDescription description = parseObjdump(describeImage(argv[1], image));
        std::cout << image << ": " << description.fileFormat << ", "
                  << std::filesystem::file_size(image) << " bytes\n";
        for (const ImportedDll& dll : description.imports) {
            std::cout << "  imports from " << dll.name << ":";
            for (const std::string& function : dll.functions) std::cout << ' ' << function;
            std::cout << '\n';
        }
        std::vector<std::string> problems = artifactProblems(description);
        const std::vector<std::string> stubs =
            stubProblems(description, disassembleImage(argv[1], image));
        problems.insert(problems.end(), stubs.begin(), stubs.end());
        for (const std::string& problem : problems) std::cerr << image << ": " << problem << '\n';
        return problems.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << image << ": " << error.what() << '\n';
        return 1;
    }
}
