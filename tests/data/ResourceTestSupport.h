#pragma once
// ResourceTest: a headless game whose data folder is a fresh temporary one (built-in resources
// under Resources/, packages under StreamingAssets/android/), with the resource loader added to
// the hub. Tests write the files they need, or copy the zipped test packages in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/hub/Facade.h"
#include "core/hub/HubComponents.h"
#include "data/DataComponents.h"
#include "data/ResourceManager.h"
#include "harness/TempFolders.h"
#include "harness/TestHarness.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/render/Sprite.h"
#include "platform/uirender/FontLibrary.h"

namespace qv::test {

inline const std::filesystem::path kTestPackages = QUORVEL_TEST_PACKAGES_DIR;
inline const std::filesystem::path kPackageSources = std::filesystem::path(__FILE__).parent_path() / "packages";

/// Points the game's data folder (QUORVEL_ASSETS_DIR) elsewhere while it lives.
class AssetsDirOverride {
public:
    explicit AssetsDirOverride(const std::filesystem::path& dir) {
        if (const char* old = std::getenv("QUORVEL_ASSETS_DIR")) m_old = old;
        setenv("QUORVEL_ASSETS_DIR", dir.c_str(), 1);
    }
    ~AssetsDirOverride() {
        if (m_old) setenv("QUORVEL_ASSETS_DIR", m_old->c_str(), 1);
        else unsetenv("QUORVEL_ASSETS_DIR");
    }

private:
    std::optional<std::string> m_old;
};

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_override = std::make_unique<AssetsDirOverride>(m_assets.Root());
        m_harness = std::make_unique<TestHarness>();
        RegisterHubComponents();
        RegisterDataComponents();
        Facade::ResetForTests();
        SpriteLibrary::Clear();
        AudioClipLibrary::Instance().Clear();
        resources = Singleton<Facade>::Current().AddManager<ResourceManager>();
        ASSERT_TRUE(resources);
    }
    void TearDown() override {
        Facade::ResetForTests();
        m_harness.reset();
        m_override.reset();
        SpriteLibrary::Clear();
        AudioClipLibrary::Instance().Clear();
        // Loading a font points the font library at it; the installed fonts come back.
        FontLibrary::Instance().SetBuiltInFile(FontLibrary::kChinese, {});
        FontLibrary::Instance().SetBuiltInFile(FontLibrary::kEnglish, {});
    }

    std::filesystem::path ResourcesDir() const { return m_assets.Root() / "Resources"; }
    std::filesystem::path PackageFile(const std::string& name) const {
        return m_assets.Root() / "StreamingAssets" / "android" / (name + ".pak");
    }
    /// Writes a built-in resource file (relative to Resources/).
    void WriteResource(const std::string& relative, const std::string& content) const {
        WriteFile(ResourcesDir() / relative, content);
    }
    /// Copies the zipped test package `zip` in as the package `name`.
    void InstallPackage(const std::string& zip, const std::string& name) const {
        const auto to = PackageFile(name);
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(kTestPackages / (zip + ".zip"), to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static void WriteFile(const std::filesystem::path& file, const std::string& content) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    static void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }
    void StepFrames(int frames) { m_harness->StepFrames(frames); }

    ResourceManager* resources = nullptr;

private:
    TempFolders m_assets;
    std::unique_ptr<AssetsDirOverride> m_override;
    std::unique_ptr<TestHarness> m_harness;
};

}  // namespace qv::test
