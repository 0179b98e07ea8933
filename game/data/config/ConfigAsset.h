#pragma once
// The base of the configuration assets: one shared run-time copy per asset, loaded on first
// use, so that an asset writes only what it reads and how it indexes it.
//
//   class PropConfig : public ConfigAsset<PropConfig> {
//    public:
//     static constexpr std::string_view kResourcePath = "Config/PropConfig";
//     static constexpr std::string_view kAssetName = "PropConfig";  // names it in reports
//     static void Fields(engine::FieldList<PropConfig>& f);          // what is read
//     void Init();                                                    // runs after each read
//   };
//   extern template class ConfigAsset<PropConfig>;  // and `template class ...` in PropConfig.cpp
//
// An asset that must check what its fields alone cannot show declares
// `void CheckFields(engine::LoadContext& ctx)`, which runs after the fields are read and
// reports through `ctx`. The member definitions are in ConfigAssetLoader.h.
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class World;
struct LoadContext;
}  // namespace engine

namespace game {

template <class T>
class ConfigAsset {
 public:
  // The shared asset, loaded from T::kResourcePath in the current world's resources on first
  // use; the defaults (with an error in the log) when there is no world or no such asset.
  static T& Instance();
  // Drops the shared asset so that the next Instance() loads it again (tests).
  static void ResetInstance();

  // Reads fields from JSON over the defaults, then Init(). Unknown or bad fields are reported
  // to the world's resources under `file` and skipped; false when anything was reported.
  bool Load(const nlohmann::json& j, engine::World& world, std::string_view file);

 protected:
  void CheckFields(engine::LoadContext&) {}

 private:
  static std::unique_ptr<T>& Shared();
};

}  // namespace game
