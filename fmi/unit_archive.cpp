/*
 * Unpacks a zip with libzip into a PrivateDirectory, taking the entries in index order and
 * stopping at the first problem. Each entry passes the name check and the link check before
 * anything is made for it on disk; then its parents are made, and its bytes are copied in blocks
 * while they are counted against the limits. Archive, entry and output file are held by owning
 * pointers, so an early return closes them.
 */
#include "unit_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace fmi {

namespace {

struct ArchiveCloser {
  // Discarding closes the archive without writing anything back to it.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// Returns false in every case, so that a caller can record the problem and leave in one statement.
bool fail(ProblemKind kind, std::string detail, Problem* problem) {
  problem->kind = kind;
  problem->detail = std::move(detail);
  return false;
}

// The external attributes of a zip made on Unix carry the file's mode in their high half.
bool isLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return false;
  const mode_t mode = static_cast<mode_t>(attributes >> 16);
  // A mode without type bits passes as an ordinary file. Everything typed other than a regular
  // file or a directory counts as a link here, so devices, pipes and sockets are refused too.
  return (mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode);
}

// Makes each directory on the way to the entry.
bool addParents(PrivateDirectory& directory, std::string_view name) {
  // For "binaries/linux64/m.so" this makes "binaries" and then "binaries/linux64"; the last
  // component is left to the caller. The name must have passed isSafeEntryName, or a leading "/"
  // would give an empty first prefix.
  for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
       slash = name.find('/', slash + 1)) {
    if (!directory.addDirectory(std::string(name.substr(0, slash)))) return false;
  }
  return true;
}

}  // namespace

bool isSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // Takes off one slash only: "a//" becomes "a/", whose last component is empty and is refused
  // below.
  if (name.back() == '/') name.remove_suffix(1);
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = name.find('/', begin);
    // For the last component end is npos; the length is then larger than what is left, and substr
    // cuts it to the end of the name.
    const std::string_view part = name.substr(begin, end - begin);
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
      return false;
    if (end == std::string_view::npos) return true;
    begin = end + 1;
  }
}

bool unpackArchive(const std::string& path, const ArchiveLimits& limits,
                   PrivateDirectory& directory, Problem* problem) {
  int code = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &code));
  if (!archive) {
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
      return fail(ProblemKind::notArchive, std::string(), problem);
    // zip_open leaves only a code behind, so an error object is built from it to get the text,
    // which is copied before the object is released.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail(ProblemKind::cannotOpenArchive, reason, problem);
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.entries)
    return fail(ProblemKind::tooManyEntries, std::string(), problem);
  std::uint64_t total = 0;
  std::vector<char> buffer(64 * 1024);
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
      return fail(ProblemKind::damagedEntry, std::string(), problem);
    const std::string name = stat.name;
    if (!isSafeEntryName(name)) return fail(ProblemKind::unsafeEntryName, name, problem);
    if (isLink(archive.get(), index)) return fail(ProblemKind::linkEntry, name, problem);
    if (!addParents(directory, name))
      return fail(ProblemKind::cannotCreateDirectory, name, problem);
    if (name.back() == '/') {
      if (!directory.addDirectory(name.substr(0, name.size() - 1)))
        return fail(ProblemKind::cannotCreateDirectory, name, problem);
      continue;
    }
    // The header's claim is refused before a byte is unpacked; the count below holds even when
    // the header lies.
    if ((stat.valid & ZIP_STAT_SIZE) != 0) {
      if (stat.size > limits.entryBytes) return fail(ProblemKind::entryTooLarge, name, problem);
      // Subtracting cannot wrap, because total never passes totalBytes without ending the run, and
      // adding a huge claimed size to total could. With 1500 allowed and 800 used, a claim of 800
      // is more than the 700 left.
      if (stat.size > limits.totalBytes - total)
        return fail(ProblemKind::archiveTooLarge, std::string(), problem);
    }
    // The file must be new, so a second entry of the same name ends here with cannotWrite.
    OutputFile file = directory.createFile(name);
    if (!file) return fail(ProblemKind::cannotWrite, name, problem);
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), index, 0));
    if (!entry) return fail(ProblemKind::damagedEntry, name, problem);
    std::uint64_t written = 0;
    while (true) {
      const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
      if (got < 0) return fail(ProblemKind::damagedEntry, name, problem);
      if (got == 0) break;
      const auto size = static_cast<std::uint64_t>(got);
      written += size;
      total += size;
      // Both limits are checked before the block is written, so the bytes past a limit reach the
      // buffer but not the disk.
      if (written > limits.entryBytes) return fail(ProblemKind::entryTooLarge, name, problem);
      if (total > limits.totalBytes)
        return fail(ProblemKind::archiveTooLarge, std::string(), problem);
      if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(size), file.get()) != size)
        return fail(ProblemKind::cannotWrite, name, problem);
    }
    // Closed by hand because buffered bytes may fail to reach the disk only now, and the closer
    // would drop that error. release() keeps the pointer from closing the file a second time.
    if (std::fclose(file.release()) != 0) return fail(ProblemKind::cannotWrite, name, problem);
  }
  return true;
}

}  // namespace fmi
