// The game's own description of every scenario name the menu offers: the
// table of game-data/scenarios.tsv, built into the stand-in as it came.
#pragma once

#include <string_view>

namespace sim::model {

// The file's text: comment lines ("#"), a header line, then one name a line
// with tab-separated fields: name, lists, kind, class, on_player, conditions.
extern const std::string_view SCENARIO_TABLE;

}  // namespace sim::model
