#pragma once

#include <QDialog>
#include <QImage>

class CImgAdjustDlg;
class CPaintBox;
class QCheckBox;
class QSlider;
class WholeNumberBox;

// The adjust box: a slider and a number box (0 to 100) for each of
// brightness, contrast and fade, Show image, Reset and the preview.
class ImgAdjustDialog : public QDialog {
 public:
  ImgAdjustDialog(CImgAdjustDlg& data, QWidget* parent);

  // Enter in a number box updates the preview instead of closing.
  void accept() override;

 private:
  struct Setting {
    QSlider* slider;
    WholeNumberBox* number;
    int* value;
  };

  // The members into every slider and number box.
  void Show();
  // The number of the box into its member; what is out of the range is
  // refused with its message and stays as typed.
  bool Take(const Setting& setting);
  void RefreshPreview();

  CImgAdjustDlg& data_;
  Setting settings_[3];
  QCheckBox* showImage_;
  CPaintBox* preview_;
  // What the preview box shows.
  QImage picture_;
  // While a refusal is shown: the focus its message takes leaves the box
  // once more, and what was typed is refused once.
  bool refusing_ = false;
};
