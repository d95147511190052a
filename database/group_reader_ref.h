#pragma once

#include <memory>
#include <type_traits>

struct FcResBuf;

// A reader of one group of a record, borrowed for the length of one call:
// the callable it was made from must outlive it. Cheaper to make than
// std::function, which the group loops of the records would otherwise
// build for every record read; it converts from any callable just as implicitly.
class FcGroupReaderRef {
 public:
  template <typename Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, FcGroupReaderRef>)
  FcGroupReaderRef(Callable&& callable)
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* target, const FcResBuf& group) -> int {
          return (*static_cast<std::remove_reference_t<Callable>*>(target))(group);
        }) {}

  int operator()(const FcResBuf& group) const { return call_(callable_, group); }

 private:
  void* callable_;
  int (*call_)(void* target, const FcResBuf& group);
};
