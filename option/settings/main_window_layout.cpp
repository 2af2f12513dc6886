/*
 * Builds the control spec of a slot's layer button from the shared layer geometry, in the same
 * "name,x,y,width,height,help" form as the header's fixed specs.
 */
#include "option/settings/main_window_layout.h"

namespace zuno::option {

std::string LayerButtonSpec(int slot, int layer) {
  if (slot < 0 || slot >= kProfileCount || layer < 0 || layer >= kLayerCount) return {};
  // One-based, so layer 0 is "L1".
  const std::string number = std::to_string(layer + 1);
  return "L" + number + "," + std::to_string(kLayerX[slot][layer]) + "," + std::to_string(kLayerY) +
         "," + std::to_string(kLayerWidth) + "," + std::to_string(kLayerHeight) +
         ",Click here to activate layer " + number;
}

}  // namespace zuno::option
