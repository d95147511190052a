#include "window/screen_device_preview.h"

#include "database/graph.h"
#include "imaging/dib.h"
#include "display/display_surface.h"
#include "window/screen_device.h"

namespace {

// The preview of a shown drawing is drawn on the window's own device,
// resized to the picture's size and back, which leaves the window's buffer
// blank: what the window showed is put back, or it would show nothing
// until the next redraw.
void RenderShownPreview(FcDisplaySurface& shown, CDib& picture) {
  auto* screen = dynamic_cast<FcMFCDisplayDevice*>(shown.GetDevice());
  if (screen == nullptr) {
    shown.RenderPreview(kDrawingPreviewWidth, picture, kDrawingPreviewHeight);
    return;
  }
  screen->Lock();
  const QImage kept = screen->BackBuffer();
  shown.RenderPreview(kDrawingPreviewWidth, picture, kDrawingPreviewHeight);
  screen->RestoreBackBuffer(kept);
  screen->Unlock();
}

}  // namespace

bool RenderDrawingPreview(FcGraph& graph, std::vector<std::uint8_t>& dib) {
  CDib picture;
  FcDisplaySurface* shown = graph.GetDisplaySurface();
  if (shown != nullptr && shown->GetDevice() != nullptr) {
    RenderShownPreview(*shown, picture);
  } else {
    FcDisplaySurface surface(&graph);
    surface.SetDevice(MakeScreenDevice());
    surface.Resize(kDrawingPreviewWidth, kDrawingPreviewHeight);
    graph.RegenToSurface(surface);
    surface.ZoomExtents();
    surface.RenderPreview(kDrawingPreviewWidth, picture, kDrawingPreviewHeight);
  }
  if (picture.IsEmpty() || !picture.ConvertBitCount(8)) return false;
  dib = picture.GetMemory();
  return true;
}
