#pragma once

#include <memory>
#include <utility>

#include "display/display_device.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "shell/testing/scripted_view.h"
#include "tests/support/recording_device.h"

// Makes the script's view show the world window (0, 0) to (400, 300) on as
// many pixels of the device, so that a typed point picks what is drawn
// within the object snap aperture around it (5 units each way).
inline void ShowPickableWindow(ScriptedView& script,
                               std::unique_ptr<FcDisplayDevice> device = std::make_unique<RecordingDevice>()) {
  script.OnWindowThread([&script, &device] {
    FcDisplaySurface* surface = script.Drawing().GetDisplaySurface();
    surface->SetDevice(std::move(device));
    surface->SetDeviceSize(400, 300);
    FcViewTransform& view = *surface->GetView();
    view.x0 = 0.0;
    view.y0 = 0.0;
    view.x1 = 400.0;
    view.y1 = 300.0;
    view.Update();
    script.Drawing().Redraw();
    return true;
  });
}
