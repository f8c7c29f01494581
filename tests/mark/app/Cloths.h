// The cloths the marker tests' garments are cut from, by the names the
// garment files store.
#pragma once

inline constexpr const char* Shell = "面布";
inline constexpr const char* Lining = "里布";
