#include "engine/prefs/PrefsStore.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

using prefs::PrefsFile;
using prefs::Value;
using prefs::ValueMap;

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) {
    float g = std::get<float>(b);
    return std::memcmp(f, &g, sizeof g) == 0;  // NaN and -0 compare by their bits
  }
  return a == b;
}

std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Renames the file and its companions; answers the new name, or empty when it could not move.
std::string MoveAside(const std::string& path) {
  std::string aside = AsideName(path);
  std::error_code ec;
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("preferences: cannot move the damaged file '{}' aside: {}", path, ec.message());
    return {};
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code e2;
    if (std::filesystem::exists(path + suffix, e2)) std::filesystem::rename(path + suffix, aside + suffix, e2);
  }
  return aside;
}

}  // namespace

// While the file cannot take a write (a full disk, a read-only or locked file, an I/O
// error), changed keys wait in `pending` and go with the next write that succeeds, so
// nothing set during the trouble is lost while the process lives.
struct PrefsStore::Impl {
  ValueMap values;
  std::unique_ptr<PrefsFile> file;
  std::string target;  // the file this store keeps; empty for a store in memory
  std::string path;    // the same while the file is open
  // The values in memory continue the file's, so held changes may be written to it (false
  // when a file that exists could not even be read: writing would overwrite its progress).
  bool writeBack = false;
  bool healthy = true;
  prefs::KeySet pending;
  bool pendingClear = false;
  std::vector<const char*> reported;  // the kinds of trouble told during this one
  bool checkpointWarned = false;
  int groupDepth = 0;
  bool saveAtGroupEnd = false;
  std::function<void()> commitHook;

  void Committed() {
    if (commitHook) commitHook();
  }

  ~Impl() {
    Flush();
    size_t lost = pending.size() + (pendingClear ? 1 : 0);
    if (lost > 0)
      Log::Always(LogLevel::Error, fmt::format("preferences: {} change(s) could not be saved to '{}'", lost, target));
  }

  const Value* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }

  void Set(std::string_view key, Value v) {
    auto it = values.find(key);
    if (it != values.end()) {
      if (SameValue(it->second, v)) return;  // nothing new to write
      it->second = std::move(v);
    } else {
      it = values.emplace(std::string(key), std::move(v)).first;
    }
    Changed(it->first);
  }

  // `key` now stands in `values` as it should reach the file (absent: deleted).
  void Changed(std::string_view key) {
    if (target.empty()) return;
    if (groupDepth > 0) {
      pending.emplace(key);
      return;
    }
    if (file && pending.empty() && !pendingClear) {
      int rc = file->Write(key, Find(key));
      if (rc == prefs::kOk) {
        Committed();
        return;
      }
      pending.emplace(key);
      Fail(rc, "write");
      return;
    }
    pending.emplace(key);
    Flush();
  }

  void Flush() {
    if (groupDepth > 0 || (pending.empty() && !pendingClear)) return;
    if (!file && !Reopen()) return;
    int rc = file->WriteAll(values, pending, pendingClear);
    if (rc != prefs::kOk) {
      Fail(rc, "write");
      return;
    }
    pending.clear();
    pendingClear = false;
    Recovered();
    Committed();
  }

  // The file again, its values with this run's held changes on top.
  bool Reopen() {
    if (!writeBack) return false;
    ValueMap onDisk;
    PrefsFile::OpenResult r = PrefsFile::Open(target, onDisk);
    if (r.outcome != PrefsFile::Outcome::Open) {
      Fail(r.code, r.error);
      return false;
    }
    if (pendingClear) onDisk.clear();
    for (const std::string& key : pending) {
      if (const Value* v = Find(key)) onDisk[key] = *v;
      else onDisk.erase(key);
    }
    values = std::move(onDisk);
    file = std::move(r.file);
    path = target;
    return true;
  }

  // Once per kind of trouble while it lasts, whatever the log switch says.
  void Fail(int code, std::string_view detail) {
    healthy = false;
    const char* what = prefs::DescribeFailure(code);  // one text per kind
    if (std::find(reported.begin(), reported.end(), what) != reported.end()) return;
    reported.push_back(what);
    Log::Always(LogLevel::Error,
                fmt::format("preferences: cannot save to '{}': {} ({}); {}", target, what, detail,
                            writeBack ? "progress is kept in memory only until the file can be written again"
                                      : "this run keeps its changes in memory only and leaves the file as it is"));
  }

  void Recovered() {
    if (healthy) return;
    healthy = true;
    reported.clear();
    Log::Always(LogLevel::Info, fmt::format("preferences: '{}' can be written again; the progress kept in memory is saved", target));
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::make_unique<Impl>()));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->target = path;
  PrefsFile::OpenResult r = PrefsFile::Open(path, impl->values);
  if (r.outcome == PrefsFile::Outcome::Damaged) {
    std::string aside = MoveAside(path);
    if (!aside.empty()) {
      Log::Always(LogLevel::Error, fmt::format("preferences: '{}' is damaged ({}); kept as '{}', starting a fresh store",
                                               path, r.error, aside));
      impl->values.clear();
      r = PrefsFile::Open(path, impl->values);
    }
  }
  if (r.outcome == PrefsFile::Outcome::Open) {
    impl->file = std::move(r.file);
    impl->path = path;
    impl->writeBack = true;
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
  }
  // Anything but damage leaves the file exactly as it is: the run goes on from what can be
  // read of it, and the next launch opens it as before.
  impl->values.clear();
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec) || ec;
  impl->writeBack = !exists || (r.outcome == PrefsFile::Outcome::Unusable && PrefsFile::ReadOnly(path, impl->values));
  impl->Fail(r.code, r.error);
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = impl_->Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = impl_->Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = impl_->Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) { impl_->Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // A string key written again (a clock saved every second) keeps its storage.
  auto it = impl_->values.find(key);
  if (it != impl_->values.end())
    if (auto* held = std::get_if<std::string>(&it->second)) {
      if (*held == value) return;  // nothing new to write
      held->assign(value);
      impl_->Changed(it->first);
      return;
    }
  impl_->Set(key, std::string(value));
}

bool PrefsStore::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return;
  std::string erased(it->first);
  impl_->values.erase(it);
  impl_->Changed(erased);
}

void PrefsStore::DeleteAll() {
  Impl& d = *impl_;
  d.values.clear();
  if (d.target.empty()) return;
  d.pending.clear();
  d.pendingClear = true;
  d.Flush();
}

void PrefsStore::Save() {
  Impl& d = *impl_;
  if (d.groupDepth > 0) {
    d.saveAtGroupEnd = true;
    return;
  }
  d.Flush();
  if (!d.file || !d.healthy) return;
  const int rc = d.file->Checkpoint();
  if (rc != prefs::kOk && !d.checkpointWarned)
    Log::Always(LogLevel::Warning, fmt::format("preferences: saving '{}' did not complete: {}; the last changes are "
                                               "safe from a crash but not yet from a power cut",
                                               d.target, prefs::DescribeFailure(rc)));
  d.checkpointWarned = rc != prefs::kOk;
}

PrefsStore::WriteGroup::WriteGroup(PrefsStore& store) : store_(store) { ++store_.impl_->groupDepth; }

PrefsStore::WriteGroup::~WriteGroup() {
  Impl& d = *store_.impl_;
  if (--d.groupDepth > 0) return;
  // Keys set while a write was already failing are in `pending` too: one flush takes all.
  d.Flush();
  if (d.saveAtGroupEnd) {
    d.saveAtGroupEnd = false;
    store_.Save();
  }
}

bool PrefsStore::InWriteGroup() const { return impl_->groupDepth > 0; }

void PrefsStore::SetCommitHook(std::function<void()> hook) { impl_->commitHook = std::move(hook); }

bool PrefsStore::Healthy() const { return impl_->healthy; }

const std::string& PrefsStore::Path() const { return impl_->path; }

namespace {
struct ProcessStore {
  std::unique_ptr<PrefsStore> owned;
  PrefsStore* current = nullptr;
};
ProcessStore& Process() {
  static ProcessStore p;
  return p;
}
}  // namespace

PrefsStore& Prefs::Store() {
  ProcessStore& p = Process();
  if (!p.current) {
    if (!p.owned) p.owned = PrefsStore::OpenFile(AppPaths::DataDirectory() + "/prefs.sqlite");
    p.current = p.owned.get();
  }
  return *p.current;
}

void Prefs::SetStore(PrefsStore* store) {
  ProcessStore& p = Process();
  p.current = store;
  if (!store) p.owned.reset();
}

}  // namespace engine
