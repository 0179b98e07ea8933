#pragma once
// Sprites by resource path: PNG files in the content folder ("UI/Icons/coin" reads
// content/UI/Icons/coin.png) or images generated in code. A sprite that exists as neither is
// drawn as a flat rectangle with its name, and logged once.
#include "engine/core/World.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SpriteImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top
  uint64_t version = 0;       // changes when the pixels are replaced
};

class Sprites : public WorldService {
 public:
  explicit Sprites(World& world) : world_(world) {}

  // nullptr when the sprite does not exist (logged once per path).
  const SpriteImage* Find(const std::string& path);
  // Registers generated pixels under a path (icons made in code); replaces an earlier one.
  void AddGenerated(const std::string& path, int width, int height, std::vector<uint8_t> rgba);
  // A generated square icon: a filled colour with a darker border.
  void AddGeneratedIcon(const std::string& path, int size, Color fill);
  bool Exists(const std::string& path);

 private:
  World& world_;
  std::map<std::string, std::unique_ptr<SpriteImage>, std::less<>> images_;
  std::map<std::string, bool, std::less<>> missing_;
  uint64_t version_ = 0;
};

}  // namespace engine
