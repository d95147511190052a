/*
 * Ties three sliders and three number boxes to the integers of a CImgAdjustDlg, whose members are
 * the one source for what is shown. A slider writes its member at once, a number box when its
 * editing ends and Take finds it in range; then Show copies the members into all the controls and
 * RefreshPreview draws the result. The members thus change while the box is open, before OK is
 * pressed.
 */
#include "dialogs/img_adjust_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "commands/dialogs/img_adjust_dlg.h"
#include "commands/dialogs/real_box.h"
#include "dialogs/dib_preview.h"
#include "dialogs/number_box.h"
#include "dialogs/paint_box.h"
#include "dialogs/whole_number_box.h"

namespace {

constexpr int kPreviewSide = 160;

}  // namespace

ImgAdjustDialog::ImgAdjustDialog(CImgAdjustDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Image Adjust"));
  auto* layout = new QVBoxLayout(this);
  // The preview box is given the address of picture_, so RefreshPreview only has to replace that
  // image and ask for a repaint.
  preview_ = NewPreviewBox(kPreviewSide, &picture_, this);
  layout->addWidget(preview_, 0, Qt::AlignHCenter);

  auto* grid = new QGridLayout;
  struct Row {
    const char* name;
    const char* label;
    const char* low;
    const char* high;
    int* value;
  };
  const Row rows[] = {
      {"brightness", "Brightness", "Dark", "Light", &data_.m_nBrightness},
      {"contrast", "Contrast", "Low", "High", &data_.m_nContrast},
      {"fade", "Fade", "Min", "Max", &data_.m_nFade},
  };
  for (int i = 0; i < 3; ++i) {
    const Row& row = rows[i];
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString::fromLatin1(row.name) + QStringLiteral("Slider"));
    slider->setRange(CImgAdjustDlg::kMinValue, CImgAdjustDlg::kMaxValue);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(10);
    slider->setPageStep(10);
    auto* number = new WholeNumberBox(CImgAdjustDlg::kMinValue, CImgAdjustDlg::kMaxValue, this);
    number->setObjectName(QString::fromLatin1(row.name));
    grid->addWidget(new QLabel(QString::fromLatin1(row.label), this), i, 0);
    grid->addWidget(new QLabel(QString::fromLatin1(row.low), this), i, 1);
    grid->addWidget(slider, i, 2);
    grid->addWidget(new QLabel(QString::fromLatin1(row.high), this), i, 3);
    grid->addWidget(number, i, 4);
    // Filled before the signals are connected, as both handlers reach their controls and member
    // through settings_[i].
    settings_[i] = {slider, number, row.value};
    connect(slider, &QSlider::valueChanged, this, [this, i](int value) {
      *settings_[i].value = value;
      Show();
      RefreshPreview();
    });
    // Sent on Enter and also when the box loses the focus, so a typed number counts without OK.
    connect(number, &QSpinBox::editingFinished, this, [this, i] {
      if (!Take(settings_[i])) return;
      Show();
      RefreshPreview();
    });
  }
  layout->addLayout(grid);

  showImage_ = new QCheckBox(QStringLiteral("Show image"), this);
  showImage_->setObjectName(QStringLiteral("showImage"));
  layout->addWidget(showImage_);
  connect(showImage_, &QCheckBox::toggled, this, [this](bool on) { data_.m_bShowImage = on ? 1 : 0; });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* reset = buttons->addButton(QStringLiteral("Reset"), QDialogButtonBox::ResetRole);
  reset->setObjectName(QStringLiteral("reset"));
  connect(reset, &QPushButton::clicked, this, [this] {
    data_.Reset();
    Show();
    RefreshPreview();
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  Show();
  RefreshPreview();
}

void ImgAdjustDialog::Show() {
  for (const Setting& setting : settings_) {
    // Without the blockers setValue would send valueChanged, whose handler calls Show and
    // RefreshPreview again. All the boxes are rewritten here, so a number typed but not yet taken
    // gives way to its member.
    const QSignalBlocker blockSlider(setting.slider);
    const QSignalBlocker blockNumber(setting.number);
    setting.slider->setValue(*setting.value);
    setting.number->setValue(*setting.value);
  }
  const QSignalBlocker blockShow(showImage_);
  showImage_->setChecked(data_.m_bShowImage != 0);
}

void ImgAdjustDialog::RefreshPreview() {
  CDib adjusted;
  // When no preview can be made, a null image replaces the previous picture.
  picture_ = data_.MakePreview(adjusted) ? PreviewImage(adjusted, preview_->size()) : QImage();
  preview_->update();
}

bool ImgAdjustDialog::Take(const Setting& setting) {
  // With limits of 0 and 100, a typed 150 is refused and the member keeps its former value.
  if (setting.number->InRange()) {
    *setting.value = setting.number->value();
    return true;
  }
  // Reached when the message box takes the focus and editing ends a second time. The answer is
  // still false, so the caller does not go on to overwrite the typed text.
  if (refusing_) return false;
  refusing_ = true;
  ShowRefusal(this, QString::fromStdString(IntegerRangeMessage(setting.number->Low(), setting.number->High())));
  refusing_ = false;
  setting.number->setFocus();
  return false;
}

void ImgAdjustDialog::accept() {
  // The first box out of range ends the attempt; the settings before it are already in their
  // members.
  for (const Setting& setting : settings_)
    if (!Take(setting)) return;
  data_.m_bShowImage = showImage_->isChecked() ? 1 : 0;
  // Enter in a number box presses the default button and arrives here with the focus still in that
  // box: the values are shown and the dialog stays. Once the focus is elsewhere, as after tabbing
  // to OK, the loop finds nothing and the dialog closes.
  for (const Setting& setting : settings_) {
    if (focusWidget() != setting.number) continue;
    Show();
    RefreshPreview();
    return;
  }
  QDialog::accept();
}
