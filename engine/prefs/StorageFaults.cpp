/*
 * Makes chosen file calls of SQLite fail on demand by registering a VFS of its own on top of the
 * default one. The first VfsName call registers it; SQLite then opens files through Open, which
 * ties a ShimFile to a real file and gives it a method table, and later calls on that file travel
 * through the table to the real methods. The one thing that changes between calls is the current
 * fault, read afresh by each call it can affect, so Set also reaches files that are already open.
 */
#include "engine/prefs/StorageFaults.h"

#include <sqlite3.h>

#include <atomic>

// A shim over the default VFS: each file wraps the real one, and the few calls a fault
// affects answer as the real layer would on such a disk.

namespace engine {
namespace {

// Relaxed access is enough: the value stands alone and no other data is published through it.
std::atomic<StorageFault> gFault{StorageFault::None};

// SQLite hands over raw memory as a sqlite3_file*, so base must stay the first member for the
// casts to hold.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;  // allocated right after this struct
};

sqlite3_vfs* gReal = nullptr;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
StorageFault Fault() { return gFault.load(std::memory_order_relaxed); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), buf, n, at); }
// The fault is answered before the real file is touched, so a failed write changes no bytes of it.
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  switch (Fault()) {
    case StorageFault::DiskFull: return SQLITE_FULL;
    case StorageFault::ReadOnly: return SQLITE_READONLY;
    case StorageFault::IoError: return SQLITE_IOERR_WRITE;
    case StorageFault::None: break;
  }
  return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
// Only IoError fails a sync; a full disk or a read-only file shows itself at the write instead.
int Sync(sqlite3_file* f, int flags) {
  if (Fault() == StorageFault::IoError) return SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  // Under DiskFull only a call with extend set fails, so one that merely looks for an existing
  // region still goes through.
  if (Fault() == StorageFault::DiskFull && extend) return SQLITE_IOERR_SHMSIZE;
  if (Fault() == StorageFault::IoError) return SQLITE_IOERR_SHMMAP;
  return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// SQLite reads iVersion to learn which members it may call: the shared-memory ones from 2, the
// memory-mapping ones from 3. Those above the version stay null.
sqlite3_io_methods MakeMethods(int version) {
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = Close;
  m.xRead = Read;
  m.xWrite = Write;
  m.xTruncate = Truncate;
  m.xSync = Sync;
  m.xFileSize = FileSize;
  m.xLock = Lock;
  m.xUnlock = Unlock;
  m.xCheckReservedLock = CheckReservedLock;
  m.xFileControl = FileControl;
  m.xSectorSize = SectorSize;
  m.xDeviceCharacteristics = DeviceCharacteristics;
  if (version >= 2) {
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
  }
  if (version >= 3) {
    m.xFetch = Fetch;
    m.xUnfetch = Unfetch;
  }
  return m;
}

// The real layer's method tables differ by file kind (its version tells which calls exist),
// so there is one shim table per version.
const sqlite3_io_methods* MethodsFor(int version) {
  // Static, because an open file keeps pointing at its table until it is closed. A version above 3
  // gets the table of 3.
  static const sqlite3_io_methods v1 = MakeMethods(1), v2 = MakeMethods(2), v3 = MakeMethods(3);
  return version >= 3 ? &v3 : version == 2 ? &v2 : &v1;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* shim = reinterpret_cast<ShimFile*>(file);
  // Null until the real open has set its own methods: SQLite calls xClose on any file whose
  // pMethods is not null, even after a failed open.
  shim->base.pMethods = nullptr;
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  // Only the database, its journal and its write-ahead log are affected; SQLite's temporary files
  // stay writable.
  constexpr int kPersistent = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
  // Create and exclusive make no sense without read-write, so they go with it, and a missing file
  // then fails to open instead of being made.
  if (Fault() == StorageFault::ReadOnly && (flags & kPersistent) && (flags & SQLITE_OPEN_READWRITE))
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE)) | SQLITE_OPEN_READONLY;
  int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
  // The real file's close runs only when its open set its methods (even when it failed).
  if (shim->real->pMethods) shim->base.pMethods = MethodsFor(shim->real->pMethods->iVersion);
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return gReal->xDlSym(gReal, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { gReal->xDlClose(gReal, handle); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError ? gReal->xGetLastError(gReal, n, out) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

// Runs once, from VfsName. The null name finds the default VFS, which must be known before the
// sizes below are copied from it.
const char* Register() {
  static constexpr const char* kName = "gooler-prefs";
  gReal = sqlite3_vfs_find(nullptr);
  // Static, because SQLite keeps the pointer after registration rather than a copy.
  static sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  // SQLite allocates this much per open file: the shim first, then the real layer's own struct,
  // which Open finds at shim + 1.
  vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
  vfs.mxPathname = gReal->mxPathname;
  vfs.zName = kName;
  vfs.xOpen = Open;
  vfs.xDelete = Delete;
  vfs.xAccess = Access;
  vfs.xFullPathname = FullPathname;
  vfs.xDlOpen = DlOpen;
  vfs.xDlError = DlError;
  vfs.xDlSym = DlSym;
  vfs.xDlClose = DlClose;
  vfs.xRandomness = Randomness;
  vfs.xSleep = Sleep;
  vfs.xCurrentTime = CurrentTime;
  vfs.xGetLastError = GetLastError;
  vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 0 keeps the shim from becoming the default, so connections that do not ask for it by name
  // are not affected.
  if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return nullptr;  // the default layer then
  return kName;
}

}  // namespace

void StorageFaults::Set(StorageFault fault) { gFault.store(fault, std::memory_order_relaxed); }
StorageFault StorageFaults::Current() { return Fault(); }

const char* StorageFaults::VfsName() {
  // A function's static is initialised once even when threads arrive together, so the VFS is
  // registered a single time.
  static const char* name = Register();
  return name;
}

}  // namespace engine
