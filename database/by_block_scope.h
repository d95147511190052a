#pragma once

#include <cstdint>

class FcBlock;
class FcLineType;

// What a block's ByBlock entities are drawn with while a reference (or a
// dimension) draws the block, seen by the drawing thread alone: references
// on other threads may draw the same block, an arrowhead say, in other
// colours at the same time. Scopes nest as the references do; the block's
// own values hold where no scope of the thread names it.
class FcByBlockScope {
 public:
  // Starts from what the block is drawn with now.
  explicit FcByBlockScope(const FcBlock& block);
  ~FcByBlockScope();
  FcByBlockScope(const FcByBlockScope&) = delete;
  FcByBlockScope& operator=(const FcByBlockScope&) = delete;

  void SetColor(std::int16_t color) { color_ = color; }
  // The ByBlock marker in the block's own field is never overridden.
  void SetLinetype(FcLineType* linetype);

  // The innermost scope of this thread for the block, or null.
  static const FcByBlockScope* Find(const FcBlock& block);
  std::int16_t GetColor() const { return color_; }
  FcLineType* GetLinetype() const { return linetype_; }

 private:
  const FcBlock& block_;
  std::int16_t color_;
  FcLineType* linetype_;
  const FcByBlockScope* outer_;
};
