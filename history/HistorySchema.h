#pragma once
// The history's tables, views and SQL functions in each engine's words
// (docs/HISTORY.md describes them). Version 1.

#include <string>

#include "history/HistoryStore.h"

namespace velmora::history {

inline constexpr int kSchemaVersion = 1;

// Every statement that makes the schema where it is missing; run in one
// transaction.
std::string SchemaSql(Backend backend);

}  // namespace velmora::history
