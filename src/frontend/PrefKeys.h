#pragma once
// The stored preference keys the game reads and writes. Every screen that
// touches one of them names it through these constants so a typo cannot
// split a value across two keys.

#include <string_view>

namespace salon::PrefKeys {

inline constexpr std::string_view CompletedLevels = "CompletedLevels";
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view Volume = "Volume";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Note = "Note";
inline constexpr std::string_view Shown = "Shown";
inline constexpr std::string_view Tutorial = "Tutorial";
inline constexpr std::string_view PNH = "PNH";
inline constexpr std::string_view ShopName = "ShopName";

}  // namespace salon::PrefKeys
