#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/undo_items.h"
#include "platform/thread_slot.h"

// A drawing on the test's own thread, for edits called straight, without a
// command around them: what they leave is read from its model space.
class TestThreadDrawing : public testing::Test {
 protected:
  TestThreadDrawing() { CurrentThreadSlot().graph = &graph_; }
  ~TestThreadDrawing() override {
    Clear();
    CurrentThreadSlot() = {};
  }

  template <typename Entity>
  Entity& Add(Entity* entity) {
    graph_.AddEntity(entity, false);
    return *entity;
  }

  // The entities of the kind in model space, oldest first.
  template <typename Entity>
  std::vector<Entity*> Held(EntityKind kind) {
    std::vector<Entity*> held;
    for (FcEntity* entity : *graph_.GetCurrentEntitySet()) {
      if (entity->GetKind() == kind) held.push_back(static_cast<Entity*>(entity));
    }
    return held;
  }

  void Clear() {
    std::vector<FcEntity*> held;
    for (FcEntity* entity : *graph_.GetCurrentEntitySet()) held.push_back(entity);
    for (FcEntity* entity : held) delete graph_.RemoveEntity(entity);
  }

  FcGraph graph_;
  FcEntSetsUndoItem undo_;
};
