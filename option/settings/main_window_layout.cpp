#include "option/settings/main_window_layout.h"

namespace zuno::option {
namespace {

constexpr int kLayerX[kProfileCount][kLayerCount] = {{68, 92, 116, 140},
                                                     {225, 249, 273, 297},
                                                     {382, 406, 430, 454},
                                                     {540, 564, 588, 612},
                                                     {698, 722, 746, 770}};

}  // namespace

std::string LayerButtonSpec(int slot, int layer) {
  if (slot < 0 || slot >= kProfileCount || layer < 0 || layer >= kLayerCount) return {};
  const std::string number = std::to_string(layer + 1);
  return "L" + number + "," + std::to_string(kLayerX[slot][layer]) +
         ",537,23,20,Click here to activate layer " + number;
}

}  // namespace zuno::option
