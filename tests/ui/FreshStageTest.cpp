#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/UI.h"

// Two stages made one after another in one process: the packages, address bindings, loader
// extension and default font of the first are gone in the second.

namespace {

constexpr const char* kPackage = R"({"name": "Fresh", "components": [{"name": "Box", "size": [10, 10]}]})";

struct Marked : ui::Component {};

struct Files : ui::LoaderExtension {
  void Load(ui::Loader&, const std::string&) override {}
  void Free(ui::Loader&) override {}
};

TEST(FreshStage, WhatOneStageLoadedBoundOrSetIsGoneInTheNext) {
  {
    ui::Stage first;
    ui::Package::AddPackageFromText(kPackage, "Fresh.json");
    ui::Package::SetExtension<Marked>("ui://Fresh/Box");
    ui::Loader::SetExtension(std::make_shared<Files>());
    ui::Config::SetDefaultFont("Serif");
    ASSERT_NE(ui::Package::CreateObjectFromURL("ui://Fresh/Box")->As<Marked>(), nullptr);
  }
  // Between stages nothing is loaded, and loading or binding names the missing stage.
  EXPECT_EQ(ui::Package::GetByName("Fresh"), nullptr);
  EXPECT_THROW(ui::Package::AddPackageFromText(kPackage, "Fresh.json"), std::logic_error);
  EXPECT_THROW(ui::Package::SetExtension<Marked>("ui://Fresh/Box"), std::logic_error);

  ui::Stage second;
  EXPECT_EQ(ui::Package::GetByName("Fresh"), nullptr);
  EXPECT_EQ(ui::Loader::extension(), nullptr);
  EXPECT_EQ(ui::Config::defaultFont(), "Sans");
  ui::Package::AddPackageFromText(kPackage, "Fresh.json");
  ui::Object* box = ui::Package::CreateObjectFromURL("ui://Fresh/Box");
  EXPECT_EQ(box->As<Marked>(), nullptr) << "the binding went with the first stage";
}

TEST(FreshStage, TheAssetsRootIsTheEnginesUnlessTheStageIsGivenOne) {
  engine::LogCapture quiet;
  engine::EngineOptions options;
  options.assetsDir = BT_SOURCE_DIR "/tests/ui/data";
  engine::Engine e(std::move(options));
  {
    ui::Stage stage;
    EXPECT_EQ(ui::Package::assetsRoot(), BT_SOURCE_DIR "/tests/ui/data");
    EXPECT_NE(ui::Package::AddPackage("ui/Test"), nullptr);
  }
  ui::StageOptions own;
  own.assetsRoot = BT_ASSETS_DIR;
  ui::Stage stage(own);
  EXPECT_EQ(ui::Package::assetsRoot(), BT_ASSETS_DIR);
  // The game's assets hold a package of that name too: the one read is theirs.
  ASSERT_NE(ui::Package::AddPackage("ui/Test"), nullptr);
  EXPECT_NE(ui::Package::GetByName("Test")->GetItem("测试界面弹窗"), nullptr);
}

}  // namespace
