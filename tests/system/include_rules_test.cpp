// The tree's direction of use, read from the system's own #include lines:
// the floor (host/: the platform seam and the natives) includes nothing of
// the system above it, and no include runs in a circle, between files (a
// header and its source counted as one) or between folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each file of src/, by its path under src/, with the files of src/ it includes.
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

IncludeGraph systemIncludes() {
    const fs::path root = KORVANDEL_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    IncludeGraph graph;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") continue;
        std::vector<std::string>& included = graph[entry.path().lexically_relative(root).string()];
        std::ifstream in(entry.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, match, include) && fs::exists(root / match[1].str())) {
                included.push_back(match[1].str());
            }
        }
    }
    return graph;
}

std::string folderOf(const std::string& file) { return file.substr(0, file.find('/')); }

// "menu/rows.h" and "menu/rows.cpp" are the one file "menu/rows".
std::string unitOf(const std::string& file) { return file.substr(0, file.rfind('.')); }

// A circle through `graph`, as the names along it, or nothing.
std::vector<std::string> findCircle(const std::map<std::string, std::set<std::string>>& graph) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<bool(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        if (const auto it = graph.find(node); it != graph.end()) {
            for (const std::string& next : it->second) {
                if (state[next] == 1) {
                    path.push_back(next);
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        }
        path.pop_back();
        state[node] = 2;
        return false;
    };
    for (const auto& [node, edges] : graph) {
        if (state[node] == 0 && visit(node)) return path;
    }
    return {};
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " -> ") + name;
    return text;
}

TEST(IncludeRules, TheFloorIncludesNothingAboveIt) {
    const IncludeGraph graph = systemIncludes();
    ASSERT_TRUE(graph.count("host/platform.h")) << KORVANDEL_SOURCE_DIR;
    for (const auto& [file, included] : graph) {
        if (folderOf(file) != "host") continue;
        for (const std::string& target : included) {
            EXPECT_EQ(folderOf(target), "host") << file << " includes " << target;
        }
    }
}

TEST(IncludeRules, NoIncludeRunsInACircle) {
    const IncludeGraph graph = systemIncludes();
    std::map<std::string, std::set<std::string>> files;
    std::map<std::string, std::set<std::string>> folders;
    for (const auto& [file, included] : graph) {
        for (const std::string& target : included) {
            if (unitOf(target) != unitOf(file)) files[unitOf(file)].insert(unitOf(target));
            if (folderOf(target) != folderOf(file))
                folders[folderOf(file)].insert(folderOf(target));
        }
    }
    EXPECT_EQ(joined(findCircle(files)), "") << "files";
    EXPECT_EQ(joined(findCircle(folders)), "") << "folders";
}

}  // namespace
