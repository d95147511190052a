#pragma once

#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"

// Records what the commands tell the frame while it lives.
class FrameLinkScope {
 public:
  FrameLinkScope() { SetFrameLink(&link); }
  ~FrameLinkScope() { SetFrameLink(nullptr); }
  RecordingFrameLink link;
};
