/*
 * Takes autosaved drawings back by giving RecoverLeftAutosaves a host that asks through the
 * frame's questions and reads each copy into a view, which gets a window only if the reading
 * succeeds.
 */
#include <functional>
#include <string>

#include "files/autosave_recovery.h"
#include "window/main_frame.h"

bool MainFrame::RecoverAutosavedDrawings() {
  // Asks and shows through the frame's questions; each copy taken back
  // opens in a window of its own.
  class FrameHost : public AutosaveRecoveryHost {
   public:
    explicit FrameHost(MainFrame& frame) : frame_(frame) {}
    RecoverAnswer AskRecover(const std::string& question) override { return frame_.questions_->AskRecover(question); }
    void ShowMessage(const std::string& text) override { frame_.questions_->ShowMessage(text); }
    bool OpenNamedCopy(const std::string& drawing, const std::string& autosave) override {
      return Opened(frame_.MakeView(), [&](DrawingView& view) { return view.RecoverFile(drawing, autosave); });
    }
    bool OpenUntitledCopy(const std::string& autosave) override {
      return Opened(frame_.MakeView(), [&](DrawingView& view) { return view.RecoverUntitled(autosave); });
    }

   private:
    // The view belongs to this function until AddWindow takes it, so a failed read deletes it here
    // and no empty window appears. The result tells the recovery whether the copy was opened.
    bool Opened(DrawingView* view, const std::function<bool(DrawingView&)>& read) {
      if (!read(*view)) {
        delete view;
        return false;
      }
      frame_.AddWindow(view);
      return true;
    }

    MainFrame& frame_;
  } host(*this);
  return RecoverLeftAutosaves(host);
}
