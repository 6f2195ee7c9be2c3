// orvi gallery: the example views installed with the program, each a Mand.prm
// that the program saved at a place worth visiting, listed in the gallery's
// index with a line on what it shows. A view is opened from a copy in a folder
// of the user's, since the explorer saves where its view is.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "batch/batch.h"

namespace fs = std::filesystem;

namespace {

struct View {
  std::string name, about;
};

// ORVI_GALLERY names another gallery (the build's); else it is installed beside
// the executable, so that any installation prefix finds its own.
fs::path GalleryFolder() {
  if (const char *named = std::getenv("ORVI_GALLERY"); named && *named) return named;
  std::error_code failed;
  return fs::read_symlink("/proc/self/exe", failed).parent_path().parent_path() / "share" /
         "orvi" / "gallery";
}

bool ReadIndex(const fs::path &folder, std::vector<View> &views, std::string &error) {
  std::ifstream in(folder / "index");
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) views.push_back({line.substr(0, tab), line.substr(tab + 1)});
  }
  if (views.empty()) error = "no gallery of views in " + folder.string() + " (ORVI_GALLERY names one)";
  return !views.empty();
}

void List(const std::vector<View> &views) {
  std::printf("The example views (orvi gallery NAME opens one in the explorer, "
              "orvi gallery NAME -o FILE.png renders it):\n");
  for (const View &view : views) std::printf("  %-22s %s\n", view.name.c_str(), view.about.c_str());
}

// The view into NAME/Mand.prm here. One already there is the user's (a Save
// Parm made there) and stays; a new copy gets its name only when complete.
bool CopyView(const fs::path &view, const std::string &name, fs::path &copy, std::string &error) {
  std::error_code failed;
  fs::create_directory(name, failed);
  copy = fs::path(name) / "Mand.prm";
  if (failed || fs::exists(copy, failed)) {
    if (failed) error = "cannot make the folder " + name + ": " + failed.message();
    return !failed;
  }
  const fs::path part = fs::path(name) / ".Mand.prm.part";
  if (!fs::copy_file(view, part, fs::copy_options::overwrite_existing, failed) ||
      (fs::rename(part, copy, failed), failed)) {
    fs::remove(part, failed);
    error = "cannot copy the view into " + name + ": " + failed.message();
    return false;
  }
  return true;
}

bool WantsRender(int argc, char **argv) {
  for (int i = 3; i < argc; i++)
    if (std::strcmp(argv[i], "-o") == 0 || std::strncmp(argv[i], "-o=", 3) == 0) return true;
  return false;
}

}  // namespace

bool TakeGallery(int &argc, char **argv, std::string &resume, int &status) {
  std::vector<View> views;
  std::string error;
  const fs::path folder = GalleryFolder();
  status = 0;
  if (!ReadIndex(folder, views, error)) {
    std::fprintf(stderr, "orvi gallery: %s\n", error.c_str());
    status = 1;
    return false;
  }
  if (argc < 3 || argv[2][0] == '-') {
    List(views);
    return false;
  }
  const std::string name = argv[2];
  bool known = false;
  for (const View &view : views) known = known || view.name == name;
  if (!known) {
    std::fprintf(stderr, "orvi gallery: no view %s in the gallery (orvi gallery lists them)\n",
                 name.c_str());
    status = 2;
    return false;
  }
  const fs::path view = folder / name / "Mand.prm";
  if (WantsRender(argc, argv)) {
    std::string path = view.string();
    argv[2] = path.data();
    status = RenderMain(argc - 1, argv + 1);  // as "orvi render VIEW ..."
    return false;
  }
  fs::path copy;
  if (!CopyView(view, name, copy, error)) {
    std::fprintf(stderr, "orvi gallery: %s\n", error.c_str());
    status = 1;
    return false;
  }
  resume = copy.string();
  // The rest of the command line is the explorer's.
  for (int i = 1; i + 2 <= argc; i++) argv[i] = argv[i + 2];
  argc -= 2;
  return true;
}
