// gooler_tablegen: turns the readable table sources (content/Tables/Source/<Name>.tsv) into
// the text assets the game reads (content/Tables/<Name>.txt, rows joined by "%-%", columns
// by "%^%", no trailing separator).
//
// Source format: UTF-8, one row a line, columns separated by one tab. Lines starting with
// "#" are comments (the column names), blank lines are skipped. In a value, "\n" stands for
// a line break, "\t" for a tab and "\\" for a backslash.
//
//   gooler_tablegen SOURCE_DIR OUT_DIR          writes the assets that changed
//   gooler_tablegen --check SOURCE_DIR OUT_DIR  fails when an asset is missing or stale
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

int errors = 0;

void Error(const fs::path& file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file.string().c_str(), line, message.c_str());
  ++errors;
}

bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

std::string Unescape(std::string_view v, const fs::path& file, int line) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\') {
      out.push_back(v[i]);
      continue;
    }
    char n = i + 1 < v.size() ? v[i + 1] : '\0';
    if (n == 'n') out.push_back('\n');
    else if (n == 't') out.push_back('\t');
    else if (n == '\\') out.push_back('\\');
    else {
      Error(file, line, std::string("unknown escape '\\") + (n ? std::string(1, n) : std::string()) + "'");
      continue;
    }
    ++i;
  }
  return out;
}

// The asset text of one source file; errors name the source line.
std::string Convert(const fs::path& file, const std::string& source) {
  std::string out;
  bool first = true;
  int lineNo = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t nl = source.find('\n', start);
    std::string_view line(source.data() + start, (nl == std::string::npos ? source.size() : nl) - start);
    start = nl == std::string::npos ? source.size() : nl + 1;
    ++lineNo;
    if (line.find('\r') != std::string_view::npos) {
      Error(file, lineNo, "carriage return (save the file with Unix line ends)");
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    std::string row;
    size_t col = 0;
    for (;;) {
      size_t tab = line.find('\t', col);
      std::string value = Unescape(line.substr(col, tab == std::string_view::npos ? std::string_view::npos : tab - col), file, lineNo);
      if (value.find("%-%") != std::string::npos || value.find("%^%") != std::string::npos)
        Error(file, lineNo, "a value holds a table separator (\"%-%\" or \"%^%\")");
      if (col > 0) row += "%^%";
      row += value;
      if (tab == std::string_view::npos) break;
      col = tab + 1;
    }
    if (!first) out += "%-%";
    out += row;
    first = false;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool check = !args.empty() && args[0] == "--check";
  if (check) args.erase(args.begin());
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: gooler_tablegen [--check] SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  fs::path src = args[0], dst = args[1];
  std::error_code ec;
  if (!fs::is_directory(src, ec)) {
    std::fprintf(stderr, "gooler_tablegen: no folder %s\n", src.string().c_str());
    return 2;
  }
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(src))
    if (e.is_regular_file() && e.path().extension() == ".tsv") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  int stale = 0, written = 0;
  for (const fs::path& f : files) {
    std::string source;
    if (!ReadFile(f, source)) {
      Error(f, 0, "cannot read");
      continue;
    }
    int before = errors;
    std::string text = Convert(f, source);
    if (errors != before) continue;
    fs::path out = dst / (f.stem().string() + ".txt");
    std::string current;
    bool same = ReadFile(out, current) && current == text;
    if (same) continue;
    if (check) {
      std::fprintf(stderr, "%s is not up to date with %s\n", out.string().c_str(), f.string().c_str());
      ++stale;
      continue;
    }
    fs::create_directories(dst, ec);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) {
      Error(out, 0, "cannot write");
      continue;
    }
    ++written;
  }
  if (errors || stale) return 1;
  if (written) std::printf("gooler_tablegen: wrote %d table(s) to %s\n", written, dst.string().c_str());
  return 0;
}
