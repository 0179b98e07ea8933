#pragma once
// The base of the JSON records kept under one key of the preferences store. A record's text
// is one JSON object of its fields by name, "DataKey" included. Two flavours are written
// side by side and each reads the other's text: the plain flavour ("DataKey" first) and the
// dictionary-capable flavour (fields first, "DataKey" last). Dates are written as
// "MM/dd/yyyy HH:mm:ss" in both. Records live in the preferences store.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

enum class JsonFlavour { Plain, Dict };

class GameDataBase {
 public:
  virtual ~GameDataBase() = default;

  std::string DataKey;

  // Writes the record under DataKey and makes it durable at once; an empty DataKey logs
  // "SaveData Parameter Error empty id" and writes nothing.
  void SaveData();
  void SaveDataWithDict();

  // The record's compact JSON text.
  std::string ToJson(JsonFlavour flavour) const;
  // Reads a record's text over this one: false (this record unspecified) when the text is
  // not a JSON object of this record's form. "DataKey" is taken from the text when present.
  bool FromJson(std::string_view text, JsonFlavour flavour);

 protected:
  virtual void WriteFields(nlohmann::ordered_json& out, JsonFlavour flavour) const = 0;
  // False when a member is there but of the wrong form; absent members keep their values.
  virtual bool ReadFields(const nlohmann::json& in, JsonFlavour flavour) = 0;

 private:
  void Save(JsonFlavour flavour);
};

}  // namespace game
