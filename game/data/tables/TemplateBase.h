#pragma once
// The base of every text-table row class T (CRTP). T lists its columns after the key, in
// order, in `static const std::vector<TemplateColumn<T>>& Columns()`, and names its text
// asset in `static constexpr std::string_view kAssetName`. The table is parsed on its
// first lookup and kept for the process; rows are shared and read-only.
#include "game/data/tables/ConfigManager.h"
#include "game/data/types/EnumNames.h"
#include "game/data/tables/TableReader.h"

#include "engine/core/Log.h"

#include <deque>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

class StringTemplate;
// The StringTemplate row of a text key, or nullptr (parses the string table if needed).
const StringTemplate* LookupStringRow(std::string_view key);

enum class ColumnKind { Text, Int, Float, Bool, List };

template <class T>
struct TemplateColumn {
  std::string_view name;
  ColumnKind kind;
  std::function<void(T&, std::string_view)> assign;

  static TemplateColumn Text(std::string_view name, std::string T::*m) {
    return {name, ColumnKind::Text, [m](T& r, std::string_view v) { r.*m = std::string(v); }};
  }
  static TemplateColumn Int(std::string_view name, int T::*m) {
    return {name, ColumnKind::Int, [m](T& r, std::string_view v) { r.*m = TableReader::ParseInt(v); }};
  }
  static TemplateColumn Float(std::string_view name, float T::*m) {
    return {name, ColumnKind::Float, [m](T& r, std::string_view v) { r.*m = TableReader::ParseFloat(v); }};
  }
  static TemplateColumn Bool(std::string_view name, bool T::*m) {
    return {name, ColumnKind::Bool, [m](T& r, std::string_view v) { r.*m = TableReader::ParseBool(v); }};
  }
  // String-table keys separated by ","; a missing key gives a null entry. The first entry is
  // also kept in `first` (null when the list is empty).
  static TemplateColumn List(std::string_view name, std::vector<const StringTemplate*> T::*m,
                             const StringTemplate* T::*first) {
    return {name, ColumnKind::List, [m, first](T& r, std::string_view v) {
              auto& list = r.*m;
              list.clear();
              for (std::string_view k : TableReader::SplitList(v)) list.push_back(LookupStringRow(k));
              r.*first = list.empty() ? nullptr : list.front();
            }};
  }
};

// Rows by key, kept in the table's row order.
template <class T>
class TemplateRows {
 public:
  const T* Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : it->second;
  }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }
  const T& operator[](size_t i) const { return rows_[i]; }

  void clear() {
    index_.clear();
    rows_.clear();
  }
  bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
  void Add(T row) {
    rows_.push_back(std::move(row));
    index_.emplace(rows_.back().key, &rows_.back());
  }

 private:
  std::deque<T> rows_;  // a deque keeps rows in place while the table grows
  std::map<std::string, const T*, std::less<>> index_;
};

namespace template_detail {

inline void AppendKey(std::string& out, std::string_view s) { out.append(s); }
template <class K>
void AppendKey(std::string& out, const K& k) {
  if constexpr (std::is_enum_v<K>) {
    out += EnumName(k);
  } else if constexpr (std::is_same_v<K, bool>) {
    out += k ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<K>) {
    out += fmt::format("{}", k);
  } else {
    out.append(std::string_view(k));
  }
}

}  // namespace template_detail

template <class T>
class TemplateBase {
 public:
  std::string key;

  inline static TemplateRows<T> msData;
  inline static std::string sCSV;
  inline static bool sInitialized = false;

  static void SetSerializeCsv(std::string csv) {
    sCSV = std::move(csv);
    sInitialized = false;
  }

  static void Serialize() {
    ConfigManager::Initialize();
    if (sInitialized) return;
    sInitialized = true;
    msData.clear();
    if (sCSV.empty()) return;  // a missing asset, already reported when it was loaded
    const auto& columns = T::Columns();
    int rowNo = 0;
    for (std::string_view row : TableReader::SplitRows(sCSV)) {
      ++rowNo;
      auto cols = TableReader::SplitColumns(row);
      if (cols.size() < columns.size() + 1) {
        engine::Log::Error("{}: row {} (key \"{}\") has {} columns, needs {}; rows from here on are not read",
                           T::kAssetName, rowNo, cols[0], cols.size(), columns.size() + 1);
        return;
      }
      if (msData.Contains(cols[0])) {
        engine::Log::Error("{}: row {} repeats the key \"{}\"; rows from here on are not read", T::kAssetName,
                           rowNo, cols[0]);
        return;
      }
      T r;
      r.key = std::string(cols[0]);
      for (size_t c = 0; c < columns.size(); ++c) columns[c].assign(r, cols[c + 1]);
      msData.Add(std::move(r));
    }
  }

  // The row keyed by the keys' texts joined with ":" (enumerations by member name, numbers
  // in decimal), or nullptr.
  template <class... K>
  static const T* Tem(const K&... keys) {
    Serialize();
    std::string k;
    JoinKeys(k, keys...);
    return msData.Find(k);
  }

  // Every row whose key followed by ":" begins with each key's text followed by ":", in row
  // order; no keys: every row.
  template <class... K>
  static std::vector<const T*> Lis(const K&... keys) {
    Serialize();
    std::string prefix;
    ((template_detail::AppendKey(prefix, keys), prefix += ':'), ...);
    std::vector<const T*> out;
    for (const T& r : msData) {
      const std::string& k = r.key;
      bool match = prefix.empty() ||
                   (k.size() + 1 >= prefix.size() && k.compare(0, prefix.size() - 1, prefix, 0, prefix.size() - 1) == 0 &&
                    (k.size() + 1 == prefix.size() || k[prefix.size() - 1] == ':'));
      if (match) out.push_back(&r);
    }
    return out;
  }

  static const TemplateRows<T>& Dic() {
    Serialize();
    return msData;
  }

 private:
  static void JoinKeys(std::string&) {}
  template <class K, class... R>
  static void JoinKeys(std::string& out, const K& k, const R&... rest) {
    template_detail::AppendKey(out, k);
    if constexpr (sizeof...(R) > 0) {
      out += ':';
      JoinKeys(out, rest...);
    }
  }
};

}  // namespace game
