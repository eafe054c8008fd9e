// Loaded assets live while a scene uses them: a scene change drops what only the cache holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Picture {
    std::string path;
};

// Its shared_ptr keeps the picture in use for as long as the component exists, which is how a
// scene holds on to an asset.
class Holder : public Component {
public:
    std::shared_ptr<Picture> picture;
};

class ResourcesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetLoader<Picture>([this](const std::string& path) {
            // Counts real loads only, so an unchanged count proves that a request was answered
            // from the cache.
            ++loads;
            return path == "missing" ? nullptr : std::make_shared<Picture>(Picture{path});
        });
    }
    int loads = 0;
};

TEST_F(ResourcesTest, ASceneChangeDropsWhatOnlyThePastSceneUsedAndKeepsTheRest) {
    auto registered = std::make_shared<Picture>(Picture{"registered"});
    Resources::Add<Picture>("registered", registered);
    // Drops the test's own reference, so the picture can survive the scene change only because
    // registered assets are exempt.
    registered.reset();
    auto kept = Resources::Load<Picture>("kept");  // held outside any scene
    // Scene 0 holds "past" and "shared"; scene 1 holds "shared" too.
    SceneManager::Register(0, "zero", [](Scene&) {
        auto* go = GameObject::Create("zero");
        go->AddComponent<Holder>()->picture = Resources::Load<Picture>("past");
        go->AddComponent<Holder>()->picture = Resources::Load<Picture>("shared");
    });
    SceneManager::Register(1, "one", [](Scene&) {
        GameObject::Create("one")->AddComponent<Holder>()->picture = Resources::Load<Picture>("shared");
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow(0));
    EXPECT_EQ(Resources::Load<Picture>("past")->path, "past");
    EXPECT_EQ(loads, 3);  // kept, past, shared: each once
    // "past" loses its last holder with scene 0. "shared" must not be dropped before scene 1 has
    // asked for it, or the count would rise to 4.
    ASSERT_TRUE(SceneManager::LoadSceneNow(1));
    EXPECT_EQ(loads, 3) << "the new scene reused the shared picture";
    EXPECT_EQ(Resources::Load<Picture>("kept"), kept);
    EXPECT_EQ(Resources::Load<Picture>("registered")->path, "registered") << "registered assets stay";
    EXPECT_EQ(loads, 3);
    // The result is not kept, so from here on only the cache holds this picture.
    Resources::Load<Picture>("past");
    EXPECT_EQ(loads, 4) << "the past scene's picture was dropped and is made again";
    EXPECT_EQ(Resources::Load<Picture>("missing"), nullptr);
    // "kept" is held by the local variable, "shared" by scene 1, and "registered" is exempt, which
    // leaves just "past" to unload.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1) << "only the reloaded, unheld picture goes";
}

}  // namespace
