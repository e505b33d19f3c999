/*
 * Runs the three commands of the packer: `pack` brings a package up to date, `preview` draws
 * matching assets on one sheet, and `publish` makes a patch from a packed folder. `Run` fills one
 * `Options` from the command line and hands it to the chosen command. `Pack` works in stages, each
 * resting on the one before: list the sources, compile tables, compare fingerprints, and only then
 * read, place, link and write the assets. Failures travel as exceptions up to `main`.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>

#include "packer/Package.h"
#include "packer/art/Atlas.h"

namespace tools {
namespace {

// Linux's link to the running program. Its fingerprint and hash take part in the checks below, so
// a rebuilt packer does not take an older one's package for current.
const fs::path kThisProgram = "/proc/self/exe";
const std::string kRulesFile = "pack.xml";

struct Options {
  // The meaning of `output` depends on the command: the package's folder for `pack`, a PNG file
  // for `preview`, and the packed folder to read for `publish`.
  fs::path content, output, cache, names, tablec, base, target;
  std::vector<fs::path> schemas, borrowed;
  std::vector<std::string> patterns;
  std::vector<std::pair<std::string, std::string>> built;
  std::string version, clip;
};

// `CONTENT_CACHE` names the cache folder itself, while the other places are shared with other
// programs and get a subfolder.
fs::path DefaultCache() {
  if (const char* folder = std::getenv("CONTENT_CACHE")) return folder;
  if (const char* folder = std::getenv("XDG_CACHE_HOME")) return fs::path(folder) / "content-packer";
  const char* home = std::getenv("HOME");
  return (home ? fs::path(home) / ".cache" : fs::temp_directory_path()) / "content-packer";
}

void Append(std::vector<SourceFile>& files, std::vector<SourceFile> more) {
  std::ranges::move(more, std::back_inserter(files));
}

// Looks at the folders on the way to the file, at any depth, and not at the file's own name.
bool IsTableSource(const SourceFile& file) {
  return std::ranges::any_of(file.place.parent_path(),
                             [](const fs::path& name) { return name == "tables" || name == "texts"; });
}

// Changes whenever one of the files is added, removed or touched.
std::string Fingerprint(const std::vector<SourceFile>& files, const fs::path& program) {
  std::string all;
  auto add = [&](const fs::path& path) {
    all += fmt::format("{} {} {}\n", path.string(), fs::file_size(path),
                       fs::last_write_time(path).time_since_epoch().count());
  };
  add(program);
  for (const SourceFile& file : files) add(file.path);
  return Md5(all);
}

bool Holds(const fs::path& file, std::string_view text) { return fs::exists(file) && ReadFile(file) == text; }

// Needs `options.tablec` to be set. The schema folders only enter the fingerprint here; the
// compiler is given just the content and output folders.
void CompileTables(const Options& options, std::vector<SourceFile> sources, const fs::path& output) {
  for (const fs::path& folder : options.schemas) Append(sources, ListFiles(folder));
  std::string fingerprint = Fingerprint(sources, options.tablec);
  if (Holds(output / ".inputs", fingerprint)) return;
  // These strings own the text that `arguments` points into, so they must live until the child has
  // been started.
  std::string words[] = {options.tablec, options.content, output};
  char* arguments[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
  pid_t child = 0;
  int status = 0;
  if (posix_spawn(&child, arguments[0], nullptr, nullptr, arguments, environ) != 0 || waitpid(child, &status, 0) < 0 ||
      status != 0)
    Fail("the tables and texts could not be compiled");
  // Written only after success, so a failed compilation is tried again on the next run.
  WriteFileAtomically(output / ".inputs", fingerprint);
}

// Takes out what is no source of an asset, and returns the table compiler's share.
std::vector<SourceFile> SetAsideTables(std::vector<SourceFile>& files) {
  std::vector<SourceFile> tables;
  std::ranges::copy_if(files, std::back_inserter(tables), IsTableSource);
  // The rules file is matched by its whole place, so a `pack.xml` deeper in the tree stays among
  // the sources.
  std::erase_if(files, [](const SourceFile& file) { return IsTableSource(file) || file.place == kRulesFile; });
  return tables;
}

// Hashes the program's contents, so copies with another path or date get the same value, which
// suits a cache shared between checkouts.
Cache OpenCache(const Options& options) { return {options.cache, Md5(ReadFile(kThisProgram))}; }

void Pack(const Options& options) {
  fs::path state = options.output / ".packer";
  fs::create_directories(state);
  std::vector<SourceFile> files = ListFiles(options.content);
  // `canonical` resolves forms such as `.` or a trailing slash, whose last path component would
  // not be the folder's name.
  for (const fs::path& folder : options.borrowed) Append(files, ListFiles(folder, fs::canonical(folder).filename()));
  // Copied before the tables and the rules file are taken out, because a change in those must lead
  // to a new package too.
  std::vector<SourceFile> watched = files;
  std::vector<SourceFile> tables = SetAsideTables(files), made;
  if (!options.tablec.empty()) {
    CompileTables(options, std::move(tables), state / "compiled");
    made = ListFiles(state / "compiled");
    for (SourceFile& file : made)
      file.place = fs::path(IsTableSource(file) ? "config/ConfigBytes" : "config/Etc") / file.path.filename();
  }
  for (const auto& [folder, file] : options.built) {
    fs::path name = fs::path(file).filename();
    // A built file that does not exist yet is passed over. Once it appears it joins `watched`, and
    // the fingerprint changes.
    if (fs::exists(file)) made.push_back({file, name, fs::path("built") / folder / name});
  }
  Append(files, made);
  Append(watched, made);
  if (!options.names.empty()) Append(watched, ListFiles(options.names));

  std::string inputs = Fingerprint(watched, kThisProgram);
  // The sources are hashed once, but the output folder is listed anew on each call. The check
  // below therefore notices package files that were changed or removed, and the call after `Write`
  // describes the files just written.
  auto fingerprint = [&] { return inputs + Fingerprint(ListFiles(options.output), kThisProgram); };
  if (Holds(state / "inputs", fingerprint())) return;

  std::string rulesFile = (options.content / kRulesFile).string();
  Layout layout(Element::Parse(rulesFile, ReadFile(rulesFile)));
  std::vector<Item> items = layout.Place(files, ReadSources(files));
  Dependencies dependencies = layout.Link(items);

  Cache cache = OpenCache(options);
  Package package(items, cache);
  package.AddManifest(dependencies);
  for (const std::string& container : layout.Containers()) {
    fs::path list = options.names / (container + ".txt");
    // Stays empty for a container without a name list, which still gets its catalog.
    std::vector<std::string> names;
    if (!options.names.empty() && fs::exists(list))
      ForEachLine("", ReadFile(list), [&](Location, std::string_view name) { names.emplace_back(name); });
    package.AddCatalog(container, names);
  }
  size_t written = package.Write(options.output, state / "bundles");
  // Comes last, so that a run that fails earlier does not record the package as current.
  WriteFileAtomically(state / "inputs", fingerprint());
  fmt::print("Packed {} assets; wrote {} bundles.\n", items.size(), written);
}

void Preview(const Options& options) {
  std::vector<SourceFile> files = ListFiles(options.content);
  SetAsideTables(files);
  std::vector<Item> shown;
  for (const std::vector<Item>& items : ReadSources(files))
    for (const Item& item : items) {
      // Plain substrings, not wildcards; one matching pattern is enough.
      auto matches = [&](const std::string& part) {
        return item.name.contains(part) || item.where.file.contains(part);
      };
      if ((!item.picture && !item.preview) || std::ranges::none_of(options.patterns, matches)) continue;
      // A picture is shown as it is, and a model through the picture that its `preview` makes for
      // the clip. The next line puts the asset's own name back, as the sheet prints names below
      // the pictures.
      shown.push_back(item.picture ? item : item.preview(options.clip));
      shown.back().name = item.name;
    }
  if (shown.empty()) Fail("no picture or model matches");
  Cache cache = OpenCache(options);
  // Prepares the pictures in parallel, before the sheet is put together from the same cache.
  ParallelFor(shown.size(), [&](size_t i) { cache.Prepare(shown[i].bytes); });
  WriteFileAtomically(options.output, ContactSheet(shown, cache));
}

int Run(int argc, char** argv) {
  Options options;
  // Set before parsing, so that `--cache` can replace it.
  options.cache = DefaultCache();
  CLI::App app("Turns the content folder into the files that the client reads; see docs/content.md.");
  // Exactly one command has to be given, so just one of the three branches at the end runs.
  app.require_subcommand(1);

  CLI::App* pack = app.add_subcommand("pack", "Bring a package up to date");
  CLI::App* preview = app.add_subcommand("preview", "Draw sprites and models on one sheet");
  for (CLI::App* command : {pack, preview}) {
    command->add_option("content", options.content, "The content folder")->required()->check(CLI::ExistingDirectory);
    command->add_option("output", options.output, command == pack ? "The package's folder" : "A PNG file")->required();
    command->add_option("--cache", options.cache, "Where results are kept; checkouts may share it");
  }
  pack->add_option("--names", options.names, "The folder of name lists that order the catalogs");
  pack->add_option("--tablec", options.tablec, "The table compiler");
  pack->add_option("--schemas", options.schemas, "Folders that the table compiler reads besides the content");
  pack->add_option("--borrow", options.borrowed, "A folder of another content tree, packed as if it lay in this one")
      ->check(CLI::ExistingDirectory);
  pack->add_option("--add", options.built, "A folder of pack.xml and a built file that goes there, if it exists");
  preview->add_option("patterns", options.patterns, "Parts of asset names or source paths")->required();
  preview->add_option("--clip", options.clip, "Show models in the middle of this clip");

  CLI::App* publish = app.add_subcommand("publish", "Make a patch for the content server");
  publish->add_option("package", options.output, "A packed folder")->required()->check(CLI::ExistingDirectory);
  publish->add_option("version", options.version, "Four numbers, as in 1.0.2.0")->required();
  publish->add_option("target", options.target, "The server's folder for one channel and platform")->required();
  publish->add_option("--base", options.base, "The package that players have installed")->check(CLI::ExistingDirectory);

  // This macro returns from `Run` with an exit code on a wrong command line or on `--help`, so the
  // commands below see only options that passed their checks.
  CLI11_PARSE(app, argc, argv);
  if (*pack) Pack(options);
  if (*preview) Preview(options);
  if (*publish) PublishPatch(options.output, options.base, options.version, options.target);
  return 0;
}

}  // namespace
}  // namespace tools

int main(int argc, char** argv) {
  // Prints just the message and returns 1, so that a calling script or build can tell that the
  // command failed.
  try {
    return tools::Run(argc, argv);
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
