#pragma once
// How long a found folder has lain unchanged, and the "older than" filter over it.

#include <cstdint>
#include <optional>

namespace quillbay {

// The most days an "older than" filter takes: a hundred years reaches back before 1970, the
// earliest time an item can show.
inline constexpr std::uint32_t kMostOlderThanDays = 36'500;

// The time an item shows for its newest change, in whole seconds since 1970, from the newest
// time its files' metadata gave. Nothing when none gave one or the newest lies before 1970 (no
// time that can be trusted). A time after `now` is taken as `now`: a clock that was wrong must
// not make a folder look abandoned, so it counts as in use.
std::optional<std::uint64_t> shown_modified(std::optional<std::int64_t> newest, std::int64_t now);

// Whether an item whose newest change is `modified` has lain unchanged for more than `days` days
// at `now`. An item of unknown age is never older than anything.
bool older_than(std::optional<std::uint64_t> modified, std::uint32_t days, std::int64_t now);

}  // namespace quillbay
