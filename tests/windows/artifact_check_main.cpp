// artifact_check OBJDUMP IMAGE VERSION PRODUCT: checks a build of
// Korvandel.asi, its imports, its calls into the script hook, its version
// resource, its size and the natives' texts it must not hold, and reports
// them. Exit 0 for a good image, 1 for a faulty one.
#include "artifact_check.h"

#include <exception>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: artifact_check OBJDUMP IMAGE VERSION PRODUCT\n";
        return 2;
    }
    const std::string image = argv[2];
    const ExpectedVersion expected{argv[3], argv[4],
                                   std::filesystem::path(image).filename().string()};
    try {
        const PeDescription description = parseObjdump(describeImage(argv[1], image));
        std::cout << image << ": " << description.fileFormat << ", "
                  << std::filesystem::file_size(image) << " bytes\n";
        for (const ImportedDll& dll : description.imports) {
            std::cout << "  imports from " << dll.name << ":";
            for (const std::string& function : dll.functions) std::cout << ' ' << function;
            std::cout << '\n';
        }
        const std::string bytes = readImageFile(image);
        if (const auto version = readVersionResource(bytes)) {
            for (const auto& [key, text] : version->strings)
                std::cout << "  " << key << ": " << text << '\n';
        }
        std::vector<std::string> problems = artifactProblems(description);
        for (std::string& problem : versionProblems(bytes, expected))
            problems.push_back(std::move(problem));
        for (std::string& problem : contentProblems(bytes)) problems.push_back(std::move(problem));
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
