// UI packages (ui::Package::AddPackageFromText): a package text either loads or throws
// ui::PackageError naming the fault, and a package that loaded builds every component it
// declares. The shipped packages are loaded first, so that references into them resolve
// as they do in the game; building may still refuse a reference (std::logic_error names a
// package that is not loaded or a cycle), which is the documented answer too.
#include "ui/Package.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ui/Stage.h"

namespace {

ui::Stage& StageWithShippedPackages() {
  static std::unique_ptr<ui::Stage> stage = [] {
    ui::StageOptions options;
    options.assetsRoot = BT_ASSETS_DIR;
    auto made = std::make_unique<ui::Stage>(options);
    for (const char* name :
         {"ui/Common", "ui/Commond", "ui/Framework", "ui/Main", "ui/Setting", "ui/SlotMachine", "ui/loading"}) {
      ui::Package::AddPackage(name);
    }
    return made;
  }();
  return *stage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  StageWithShippedPackages();
  ui::Package* package = nullptr;
  try {
    package = ui::Package::AddPackageFromText(fuzz::Text(data, size), "fuzz.json");
  } catch (const ui::PackageError&) {
    return 0;
  }
  const std::string name = package->name();
  const bool shipped = package->file() != "fuzz.json";  // the shipped package of that name and file
  std::vector<std::string> components;
  for (const auto& item : package->items()) {
    if (item->type == ui::PackageItemType::Component) components.push_back(item->name);
  }
  for (const std::string& item : components) {
    try {
      ui::Object* object = ui::Package::CreateObject(name, item);
      object->Dispose();
    } catch (const std::logic_error&) {
    }
  }
  if (!shipped) ui::Package::RemovePackage(name);
  return 0;
}
