#pragma once

#include <unordered_map>
#include <unordered_set>

#include "core/handle.h"

class FcEntity;
class FcLayer;

// Entities leaving the drawing, to be taken off their layers' lists: each
// list is walked once for them all when this goes, where taking each off
// in turn walked its layer's whole list once per entity.
class FcLayerHandleDrops {
 public:
  FcLayerHandleDrops() = default;
  FcLayerHandleDrops(const FcLayerHandleDrops&) = delete;
  FcLayerHandleDrops& operator=(const FcLayerHandleDrops&) = delete;
  ~FcLayerHandleDrops();

  // Nothing for an entity on no layer.
  void Add(const FcEntity& entity);

 private:
  std::unordered_map<FcLayer*, std::unordered_set<FcHandle>> handles_;
};
