#include "harness/TestHarness.h"

#include <cstdlib>
#include <random>
#include <string>

#include "platform/scene/Frame.h"

namespace qv::test {

TestHarness::TestHarness() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    do {
        m_root = base / ("quorvel-test-" + std::to_string(rd()));
    } while (std::filesystem::exists(m_root));
    m_dataDir = m_root / "data";
    m_cacheDir = m_root / "cache";
    std::filesystem::create_directories(m_dataDir);
    std::filesystem::create_directories(m_cacheDir);
    setenv("QUORVEL_DATA_DIR", m_dataDir.c_str(), 1);
    setenv("QUORVEL_CACHE_DIR", m_cacheDir.c_str(), 1);
    m_scene = std::make_unique<Scene>();
    m_scene->MakeCurrent();
}

TestHarness::~TestHarness() {
    m_scene.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}

void TestHarness::StepFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) RunFrame(*m_scene, delta);
}

bool TestHarness::StepUntil(const std::function<bool()>& done, int maxFrames, float delta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        RunFrame(*m_scene, delta);
    }
    return done();
}

}  // namespace qv::test
