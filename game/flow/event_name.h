#pragma once
// Names of the events carried by EventDispacher. Each constant's name is its value.

#include <string_view>

namespace yoink {

struct EventName {
  static constexpr std::string_view On_Coin_Changed = "On_Coin_Changed";
  static constexpr std::string_view On_Hint_Changed = "On_Hint_Changed";
  static constexpr std::string_view On_Coin_Changed_At_GameOver = "On_Coin_Changed_At_GameOver";
  static constexpr std::string_view On_Draw_Received_Result = "On_Draw_Received_Result";
};

}  // namespace yoink
