#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kestrova {

// The 32 object layers and their names. Layer 2 is the one ray casts skip by default.
class LayerTable {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    // Every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastMask = ~(uint32_t{1} << kIgnoreRaycast);

    LayerTable();
    // Names a layer; false when the index is out of range or the name is taken by another layer.
    bool SetName(int layer, std::string name);
    // Index of a named layer, or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameOf(int layer) const;
    // Mask of the named layers; unknown names are skipped.
    uint32_t MaskOf(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

}  // namespace kestrova
