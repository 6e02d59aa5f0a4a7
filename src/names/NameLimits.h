#pragma once

namespace tolvane {

// The name table has rows 0 to 10000: 10,000 names and the empty entry past the end.
inline constexpr int kTableRows = 10001;
inline constexpr int kMaxNames = 10000;
// One page of the name view.
inline constexpr int kPageRows = 21;

} // namespace tolvane
