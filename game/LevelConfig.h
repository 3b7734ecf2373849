#pragma once

#include <tuple>
#include <vector>

#include "framework/SJsonFields.h"

// Maps a level's position in the play order to the id of its level template.
struct LevelConfig {
  struct LevelDataInfo {
    int index = 0;  // position in the play order, from 1
    int id = 0;     // level template id
    static auto JsonFields() {
      return std::make_tuple(SJsonField("index", &LevelDataInfo::index, 0, 1e6),
                             SJsonField("id", &LevelDataInfo::id, 0, 1e6));
    }
  };

  std::vector<LevelDataInfo> LevelDataInfos;

  // The id of the first row with that index; 0 when there is none.
  int GetLevelID(int index) const;
  // The index of the first row with that template id; 0 when the template is not played.
  int GetLevelIndex(int id) const;

  static auto JsonFields() { return std::make_tuple(SJsonField("LevelDataInfos", &LevelConfig::LevelDataInfos)); }
};
