#pragma once
// Storage faults injected beneath every preferences file: a full disk, a read-only file, a
// failing device. Tests use them to see what the store does on such a machine without
// making one (and without privileges); in normal runs there is none. Process-wide.
//
//   StorageFaults::Set(StorageFault::DiskFull);   // every write now fails as on a full disk
//   store->SetInt("k", 1);                         // kept in memory, store->Healthy() false
//   StorageFaults::Set(StorageFault::None);
namespace engine {

enum class StorageFault {
  None,
  // Writes fail for want of space, and so does making room for the shared-memory index
  // that a first reader of a file sets up.
  DiskFull,
  // Files open for reading only (a missing one cannot be made); writes to files already
  // open fail.
  ReadOnly,
  // Reads work; writes, syncs and the shared-memory index fail with I/O errors.
  IoError,
};

class StorageFaults {
 public:
  static void Set(StorageFault fault);
  static StorageFault Current();
  // The SQLite file layer the store opens its files through; with no fault it passes every
  // call on to the system's own unchanged.
  static const char* VfsName();
};

}  // namespace engine
