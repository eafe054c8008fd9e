#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {
class RectTransform;
}

namespace test {

/// A fresh headless engine per test: no renderer, in-memory store, seed 1, fixed step.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(Options()); }
    void TearDown() override { engine_.reset(); }
    /// Override to change the engine's options.
    virtual engine::EngineOptions Options() const {
        engine::EngineOptions o;
        o.seed = 1;
        return o;
    }
    void StepFrames(int n = 1) { engine_->StepFrames(n); }
    void StepSeconds(float s) { engine_->StepSeconds(s); }
    engine::Engine& engine() { return *engine_; }
    /// Drags the mouse from the middle of `rect` by `dx` pixels over ten frames, lets go and
    /// steps `settleFrames` more.
    void Swipe(const engine::RectTransform& rect, float dx, int settleFrames = 1);

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace test
