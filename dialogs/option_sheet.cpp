/*
 * Builds a tabbed options dialog from a COptionDlg and copies the widgets back into it on OK. The
 * constructor runs one builder for each page; a builder creates its widgets and fills them from
 * data_, and the widgets then hold the edits. The command bar's font and colours have no widget to
 * hold them, so their buttons edit the copy in commandBar_. On OK, done() runs Take to write the
 * lot to data_ and then asks data_ for a refusal, which keeps the sheet open. The tool bar page is
 * optional, and its widget pointers stay null without it.
 */
#include "dialogs/option_sheet.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "core/code_pages.h"
#include "dialogs/buddy_label.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/color_swatches.h"
#include "dialogs/named_widget.h"
#include "dialogs/number_box.h"
#include "dialogs/property_list.h"
#include "dialogs/whole_number_box.h"

namespace {

// Room for the largest square and a small margin: with a largest half side of 20 the sample is 48
// pixels wide, and the outline runs from 3 to 43 around the centre at 23.
constexpr int kSampleSide = 2 * kMaxMarkerSize + 8;

// A stored value outside the range opens as the nearest end, so a crosshair size of 0 shows as 1,
// and OK then stores that 1. The clamp needs low to be no greater than high.
QSpinBox* NumberSpin(const char* name, int low, int high, int value, QWidget* parent) {
  auto* spin = Named(new WholeNumberBox(low, high, parent), name);
  spin->setValue(std::clamp(value, low, high));
  return spin;
}

// The range must go in before the value: a new QSlider runs from 0 to 99 and would cut a larger
// value to 99. The slider bounds the value itself, so a stored 0 shows as 1. One page step moves
// it by one tick.
QSlider* SizeSlider(const char* name, int high, int step, int value, QWidget* parent) {
  auto* slider = Named(new QSlider(Qt::Horizontal, parent), name);
  slider->setRange(1, high);
  slider->setPageStep(step);
  slider->setTickInterval(step);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setValue(value);
  return slider;
}

// Opens the system's colour chooser on a stored RGB; after OK keeps the choice.
void ChooseRgb(std::uint32_t& rgb, QWidget* parent) {
  // Cancel gives back an invalid colour, and the stored one then stays as it was.
  const QColor chosen = QColorDialog::getColor(FromStoredRgb(rgb), parent);
  if (chosen.isValid()) rgb = ToStoredRgb(chosen);
}

// Turns the stored settings into a font for the chooser to start from. A height of 0 leaves the
// font at its default size; otherwise the sign is dropped, as setPixelSize needs a number above
// zero: -16 becomes 16 pixels.
QFont CommandLineFont(const CommandLineWindowSettings& window) {
  QFont font(QString::fromStdString(window.font_name));
  if (window.font_height != 0) font.setPixelSize(std::abs(window.font_height));
  font.setItalic(window.font_italic != 0);
  return font;
}

void TakeFont(const QFont& font, CommandLineWindowSettings& window) {
  window.font_name = WholeCharactersWithin(font.family().toStdString(), kMaxFontNameLength, kUtf8CodePage);
  // A height in pixels, negative as the store keeps character heights.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  // A font sized in points reports a pixelSize of -1, so its height comes from QFontInfo instead.
  // 16 pixels are stored as -16, and CommandLineFont takes the sign off again.
  window.font_height = -pixels;
  window.font_weight = font.weight();
  window.font_italic = font.italic() ? 1 : 0;
}

// A colour list of the draft and grip pages under its label.
ColorComboBox* LabelledColors(const char* name, const char* label, int color, QWidget* page, QVBoxLayout* layout) {
  layout->addWidget(new QLabel(QString::fromLatin1(label), page));
  auto* colors = Named(new ColorComboBox(color, false, page), name);
  layout->addWidget(colors);
  return colors;
}

}  // namespace

// The widget has the size of the largest sample from the start, so moving the slider repaints it
// without shifting the row around it.
MarkerSample::MarkerSample(int halfSide, QWidget* parent) : QWidget(parent), halfSide_(halfSide) {
  setFixedSize(kSampleSide, kSampleSide);
}

void MarkerSample::SetHalfSide(int halfSide) {
  halfSide_ = halfSide;
  // The repaint is only queued, so several quick slider steps may end in a single paint of the
  // last size.
  update();
}

void MarkerSample::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  // A pen of width 0 is cosmetic: the outline stays one pixel wide whatever the scaling of the
  // painter.
  painter.setPen(QPen(palette().color(QPalette::ButtonText), 0));
  const QPoint centre = rect().center();
  // The outline takes in both edges, so a half side of 5 covers 11 pixels, with the centre pixel
  // in the middle.
  painter.drawRect(centre.x() - halfSide_, centre.y() - halfSide_, 2 * halfSide_, 2 * halfSide_);
}

// The sheet keeps a reference to the data, which must outlive it, but takes its own copy of the
// command bar settings for the buttons to change.
OptionSheet::OptionSheet(COptionDlg& data, QWidget* parent)
    : QDialog(parent), data_(data), commandBar_(data.m_cmdWindow) {
  setWindowTitle(QString::fromStdString(data_.m_strCaption));
  auto* layout = new QVBoxLayout(this);
  tabs_ = Named(new QTabWidget(this), "pages");
  tabs_->addTab(SystemPage(), QStringLiteral("System"));
  tabs_->addTab(DisplayPage(), QStringLiteral("Display"));
  tabs_->addTab(DraftPage(), QStringLiteral("Draft"));
  tabs_->addTab(GripPage(), QStringLiteral("Grip points"));
  // Without this page toolbars_ and bigIcons_ stay null, which Take relies on to leave the tool
  // bar data alone. It is added last so that the other pages keep their indices either way.
  if (data_.m_bToolBarPage) tabs_->addTab(ToolbarPage(), QStringLiteral("Tool bars"));
  // The first page asked for may not be there: with four tabs an index of 4 opens tab 3, and -1
  // opens tab 0.
  tabs_->setCurrentIndex(std::clamp(data_.m_nFirstPage, 0, tabs_->count() - 1));
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Both accept and reject end in done(), so the override there sees each way of closing the
  // sheet.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Must come after SystemPage, which creates the four widgets that SetEnabling uses without a
  // null check.
  SetEnabling();
}

QWidget* OptionSheet::SystemPage() {
  // The page has no parent here; addTab hands it to the tab widget, which then owns it.
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(QStringLiteral("Support Path"), page));
  paths_ = Named(new QListWidget(page), "supportPaths");
  paths_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const std::string& path : data_.m_supportPaths) paths_->addItem(QString::fromStdString(path));
  layout->addWidget(paths_);
  auto* pathButtons = new QHBoxLayout;
  auto* add = Named(new QPushButton(QStringLiteral("Add"), page), "addPath");
  deletePath_ = Named(new QPushButton(QStringLiteral("Delete"), page), "deletePath");
  pathButtons->addWidget(add);
  pathButtons->addWidget(deletePath_);
  layout->addLayout(pathButtons);
  connect(paths_, &QListWidget::itemSelectionChanged, this, &OptionSheet::SetEnabling);
  connect(add, &QPushButton::clicked, this, [this] {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select support path"));
    // An empty name means the chooser was cancelled.
    if (!folder.isEmpty()) paths_->addItem(folder);
  });
  // selectedItems returns a list of its own, so it stays whole while the items go. Deleting an
  // item also takes it out of the list widget.
  connect(deletePath_, &QPushButton::clicked, this, [this] { qDeleteAll(paths_->selectedItems()); });

  layout->addWidget(new QLabel(QStringLiteral("Automatic Save"), page));
  auto* saveRow = new QHBoxLayout;
  autoSave_ = Named(new QCheckBox(QStringLiteral("Every"), page), "autoSave");
  autoSave_->setChecked(data_.m_bAutoSave);
  minutes_ = NumberSpin("saveMinutes", 0, kMaxSaveMinutes, data_.m_nSaveMinutes, page);
  saveRow->addWidget(autoSave_);
  saveRow->addWidget(minutes_);
  saveRow->addWidget(new QLabel(QStringLiteral("minutes"), page));
  layout->addLayout(saveRow);
  connect(autoSave_, &QCheckBox::toggled, this, &OptionSheet::SetEnabling);

  backup_ = Named(new QCheckBox(QStringLiteral("Create backup file when save drawing file"), page), "backup");
  backup_->setChecked(data_.m_bBackup);
  layout->addWidget(backup_);

  layout->addWidget(new QLabel(QStringLiteral("Template drawing file"), page));
  auto* templateRow = new QHBoxLayout;
  template_ = Named(new QLineEdit(QString::fromStdString(data_.m_strTemplateFile), page), "templateFile");
  auto* browse = new QPushButton(QStringLiteral("..."), page);
  templateRow->addWidget(template_);
  templateRow->addWidget(browse);
  layout->addLayout(templateRow);
  connect(browse, &QPushButton::clicked, this, [this] {
    // The chooser starts at the template now in the box; Cancel gives an empty name and leaves the
    // box alone.
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), template_->text(),
                                                        QStringLiteral("Drawing file (*.dwg);;DXF file (*.dxf)"));
    if (!chosen.isEmpty()) template_->setText(chosen);
  });
  return page;
}

QWidget* OptionSheet::DisplayPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  background_ = Named(new ColorComboBox(data_.m_nBackgroundColor, true, page), "backgroundColor");
  form->addRow(QStringLiteral("&Background color"), background_);
  cursorColor_ = Named(new ColorComboBox(data_.m_nCursorColor, true, page), "cursorColor");
  form->addRow(QStringLiteral("&Crosshair color"), cursorColor_);

  auto* sizeRow = new QHBoxLayout;
  cursorSize_ = NumberSpin("cursorSize", 1, kMaxCursorSize, data_.m_nCursorSize, page);
  // The slider starts from the number box's value, already clamped, rather than from the stored
  // one, so the two agree from the start.
  QSlider* slider = SizeSlider("cursorSlider", kMaxCursorSize, 10, cursorSize_->value(), page);
  sizeRow->addWidget(cursorSize_);
  sizeRow->addWidget(slider);
  form->addRow(BuddyLabel("Crosshair &size", cursorSize_, page), sizeRow);
  connect(slider, &QSlider::valueChanged, cursorSize_, &QSpinBox::setValue);
  // A size typed past the slider's end stays as typed, for OK to refuse,
  // instead of coming back from the slider cut to its end.
  connect(cursorSize_, &QSpinBox::valueChanged, slider, [slider](int size) {
    // Were the slider's end 100, a typed 150 would move it to 100, and its own signal would then
    // write 100 over the 150. Blocked, the slider moves but says nothing.
    const QSignalBlocker quiet(slider);
    slider->setValue(size);
  });

  thickness_ = Named(new QComboBox(page), "cursorThickness");
  thickness_->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")});
  // The place in the list is what is stored, not the number shown: a choice of 1 selects the entry
  // 3. Reordering the entries would change the meaning of stored choices.
  thickness_->setCurrentIndex(data_.m_nThicknessChoice);
  form->addRow(QStringLiteral("Crosshair &thickness"), thickness_);

  lines_ = NumberSpin("commandLines", 1, kMaxCommandBarLines, data_.m_nCmdLines, page);
  form->addRow(QStringLiteral("&Line number of command bar"), lines_);
  auto* commandRow = new QHBoxLayout;
  auto* fonts = Named(new QPushButton(QStringLiteral("&Fonts..."), page), "fonts");
  auto* back = Named(new QPushButton(QStringLiteral("Bac&kground color"), page), "commandBack");
  auto* text = Named(new QPushButton(QStringLiteral("T&ext Color"), page), "commandText");
  for (QPushButton* button : {fonts, back, text}) commandRow->addWidget(button);
  form->addRow(QStringLiteral("Command bar"), commandRow);
  connect(fonts, &QPushButton::clicked, this, [this] {
    bool ok = false;
    // On Cancel getFont gives back the font it started with, so only ok tells the two apart.
    // Without that check a Cancel would still rewrite the settings, turning a height of 0 into an
    // actual pixel size.
    const QFont font = QFontDialog::getFont(&ok, CommandLineFont(commandBar_), this);
    if (ok) TakeFont(font, commandBar_);
  });
  connect(back, &QPushButton::clicked, this, [this] { ChooseRgb(commandBar_.back_color, this); });
  connect(text, &QPushButton::clicked, this, [this] { ChooseRgb(commandBar_.text_color, this); });
  return page;
}

QSlider* OptionSheet::MarkerSlider(const char* name, const char* label, int value, QWidget* page,
                                   QVBoxLayout* layout) {
  layout->addWidget(new QLabel(QString::fromLatin1(label), page));
  auto* row = new QHBoxLayout;
  QSlider* slider = SizeSlider(name, kMaxMarkerSize, 5, value, page);
  // The sample takes the slider's value, not the one passed in, since the slider may have bounded
  // it.
  auto* sample = new MarkerSample(slider->value(), page);
  // The sample is named after its slider, so that of gripSize is found as gripSizeSample.
  sample->setObjectName(QString::fromLatin1(name) + QStringLiteral("Sample"));
  row->addWidget(slider, 1);
  row->addWidget(sample);
  layout->addLayout(row);
  connect(slider, &QSlider::valueChanged, sample, &MarkerSample::SetHalfSide);
  return slider;
}

QWidget* OptionSheet::DraftPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  snapBox_ = Named(new QCheckBox(QStringLiteral("Show object snap box"), page), "snapBox");
  snapBox_->setChecked(data_.m_bSnapBox);
  layout->addWidget(snapBox_);
  // The helpers append to the layout as they are called, so the order of these calls is the order
  // on the page.
  snapColor_ = LabelledColors("snapColor", "Color of object snap marker", data_.m_nSnapColor, page, layout);
  markerSize_ = MarkerSlider("markerSize", "Object snap marker size", data_.m_nSnapMarkerSize, page, layout);
  snapBoxSize_ = MarkerSlider("snapBoxSize", "Object snap box size", data_.m_nSnapBoxSize, page, layout);
  return page;
}

QWidget* OptionSheet::GripPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  gripColor_ = LabelledColors("gripColor", "Color of unselected grip points", data_.m_nGripColor, page, layout);
  gripHot_ = LabelledColors("gripHotColor", "Color of selected grip points", data_.m_nGripHotColor, page, layout);
  pickBoxSize_ = MarkerSlider("pickBoxSize", "Pick box size", data_.m_nPickBoxSize, page, layout);
  gripSize_ = MarkerSlider("gripSize", "Grip point size", data_.m_nGripSize, page, layout);
  return page;
}

QWidget* OptionSheet::ToolbarPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(5, 5, 5, 5);
  toolbars_ = Named(new CPropertyList(page), "toolbars");
  // The rows are filled by the data and moved into the list, which holds the edits until Take
  // hands its rows back.
  CPropertyRows rows;
  data_.FillToolbarRows(rows);
  toolbars_->SetRows(std::move(rows));
  toolbars_->SetNameShare(0.7);
  layout->addWidget(toolbars_);
  bigIcons_ = Named(new QCheckBox(QStringLiteral("&Big icon tool bar"), page), "bigIcons");
  bigIcons_->setChecked(data_.m_bBigIcons);
  layout->addWidget(bigIcons_);
  return page;
}

// Switching automatic saving off only greys the minutes; their number is kept, and Take still
// stores it.
void OptionSheet::SetEnabling() {
  minutes_->setEnabled(autoSave_->isChecked());
  deletePath_->setEnabled(!paths_->selectedItems().isEmpty());
}

void OptionSheet::Take() {
  // The list is built anew each time: Take runs again when OK is pressed after a refusal, and
  // would otherwise append the paths twice.
  data_.m_supportPaths.clear();
  for (int i = 0; i < paths_->count(); ++i) data_.m_supportPaths.push_back(paths_->item(i)->text().toStdString());
  data_.m_bAutoSave = autoSave_->isChecked();
  data_.m_nSaveMinutes = minutes_->value();
  data_.m_bBackup = backup_->isChecked();
  data_.m_strTemplateFile = template_->text().toStdString();

  data_.m_nBackgroundColor = background_->Color();
  data_.m_nCursorColor = cursorColor_->Color();
  // This may be a size past the range, left as typed; the check in done() comes after it is
  // stored.
  data_.m_nCursorSize = cursorSize_->value();
  data_.m_nThicknessChoice = thickness_->currentIndex();
  data_.m_nCmdLines = lines_->value();
  // The settings go back whole, so fields that no button changes return as they were copied in the
  // constructor.
  data_.m_cmdWindow = commandBar_;

  data_.m_bSnapBox = snapBox_->isChecked();
  data_.m_nSnapColor = snapColor_->Color();
  data_.m_nSnapMarkerSize = markerSize_->value();
  data_.m_nSnapBoxSize = snapBoxSize_->value();

  data_.m_nGripColor = gripColor_->Color();
  data_.m_nGripHotColor = gripHot_->Color();
  data_.m_nPickBoxSize = pickBoxSize_->value();
  data_.m_nGripSize = gripSize_->value();

  // ToolbarPage creates both widgets together, so one test covers both. Anything that belongs to
  // the other pages must be stored above this return.
  if (toolbars_ == nullptr) return;
  data_.TakeToolbarRows(toolbars_->Rows());
  data_.m_bBigIcons = bigIcons_->isChecked();
}

void OptionSheet::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(result);
    return;
  }
  // Refusal takes no arguments and judges what data_ holds, so the widgets must be written to it
  // first.
  Take();
  if (std::optional<std::string> refusal = data_.Refusal()) {
    ShowRefusal(this, QString::fromStdString(*refusal));
    // Only QDialog::done closes the sheet, so returning without it keeps the sheet open with the
    // entries as typed.
    return;
  }
  QDialog::done(result);
}
