// The table of natives, as the build makes it from the game's own list, read
// back against that list row by row: every native the system calls, with
// the hash, name, parameters and result that the game's current builds
// define, each parameter of the type and kind the list gives it.
#include "host/native_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct GameRow {
    std::string hash, nameSpace, name, parameters, result;
};

std::vector<GameRow> readGameList() {
    std::ifstream file(GAME_NATIVES_TSV);
    std::vector<GameRow> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        GameRow row;
        std::getline(fields, row.hash, '\t');
        std::getline(fields, row.nameSpace, '\t');
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.parameters, '\t');
        std::getline(fields, row.result, '\t');
        rows.push_back(row);
    }
    return rows;
}

// The game's types and how each travels; the table must agree.
const std::map<std::string, native::Kind> GAME_TYPES = {
    {"int", native::Kind::Integer},      {"Any", native::Kind::Integer},
    {"BOOL", native::Kind::Boolean},     {"Entity", native::Kind::Handle},
    {"Ped", native::Kind::Handle},       {"float", native::Kind::Float},
    {"const char*", native::Kind::Text}, {"Vector3", native::Kind::Coordinate},
    {"void", native::Kind::None},
};

std::vector<std::pair<std::string, std::string>> splitParameters(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        const auto start = item.find_first_not_of(' ');
        item = item.substr(start);
        const auto blank = item.rfind(' ');
        out.emplace_back(item.substr(0, blank), item.substr(blank + 1));
    }
    return out;
}

TEST(NativeList, AgreesWithTheGamesListRowByRow) {
    const std::vector<GameRow> game = readGameList();
    ASSERT_FALSE(game.empty()) << GAME_NATIVES_TSV;
    EXPECT_EQ(game.size(), native::NATIVES.size()) << "one row for each native, no more";

    for (const GameRow& row : game) {
        SCOPED_TRACE(row.name);
        const std::uint64_t hash = std::stoull(row.hash, nullptr, 16);
        const auto found = std::find_if(
            native::NATIVES.begin(), native::NATIVES.end(),
            [hash](const native::Signature& signature) { return signature.hash == hash; });
        ASSERT_NE(found, native::NATIVES.end()) << row.hash;
        const native::Signature* signature = &*found;
        EXPECT_EQ(signature->name, row.name);
        EXPECT_EQ(signature->nameSpace, row.nameSpace);
        EXPECT_EQ(signature->resultType, row.result);
        ASSERT_TRUE(GAME_TYPES.contains(row.result)) << row.result;
        EXPECT_EQ(signature->result, GAME_TYPES.at(row.result));

        const auto parameters = splitParameters(row.parameters);
        ASSERT_EQ(signature->parameterCount, parameters.size());
        for (std::size_t index = 0; index < parameters.size(); ++index) {
            const auto& [type, name] = parameters[index];
            const native::Parameter& parameter = signature->parameters[index];
            EXPECT_EQ(parameter.type, type) << "parameter " << index;
            EXPECT_EQ(parameter.name, name) << "parameter " << index;
            ASSERT_TRUE(GAME_TYPES.contains(type)) << type;
            EXPECT_EQ(parameter.kind, GAME_TYPES.at(type)) << "parameter " << index;
        }
    }
}

TEST(NativeList, NamesAndHashesAreUniqueAndEachIdNamesItsRow) {
    std::set<std::uint64_t> hashes;
    std::set<std::string_view> names;
    for (const native::Signature& signature : native::NATIVES) {
        EXPECT_TRUE(hashes.insert(signature.hash).second) << signature.name;
        EXPECT_TRUE(names.insert(signature.name).second) << signature.name;
    }
    EXPECT_EQ(native::signature(native::Id::DRAW_RECT).name, "DRAW_RECT");
}

}  // namespace
