#pragma once

namespace quendra {

// The schema this build reads and writes; schema/ migrates older databases up to it.
inline constexpr int kSchemaVersion = 11;

} // namespace quendra
