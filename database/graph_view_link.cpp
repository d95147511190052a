/*
 * Passes view requests straight to one atomically held function pointer, on the caller's thread,
 * and drops them while it is null.
 */
#include "database/graph_view_link.h"

#include <atomic>

namespace {

constinit std::atomic<FcViewRequestLink> installedLink{nullptr};

}  // namespace

void SetViewRequestLink(FcViewRequestLink link) { installedLink.store(link); }

void RequestView(FcGraph& graph, FcViewRequest request) {
  if (FcViewRequestLink link = installedLink.load()) link(graph, request);
}
