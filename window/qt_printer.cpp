#include "window/qt_printer.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>

#include "core/paths.h"
#include "platform/file_system.h"
#include "platform/write_error_text.h"

namespace {

// Qt's print dialog writes a file name typed without a folder in the
// program's working folder, which it does not show, and its Print button
// asks about replacing the file there before the dialog accepts. The name
// is put in the folder of the file the box showed as the dialog opened,
// and a file the print would be refused is refused, before the dialog's
// own checks run, so that its question and the print are about the file
// the user meant, and no question is asked whose Yes is then refused.
class PrintToFileDialog : public QPrintDialog {
 public:
  PrintToFileDialog(QPrinter* printer, const FcPrinter::FileRefusal& refusal)
      : QPrintDialog(printer), box_(findChild<QLineEdit*>(QStringLiteral("filename"))), refusal_(refusal) {
    if (box_ != nullptr) folder_ = PathDirectory(box_->text().toStdString());
    auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons == nullptr) return;
    disconnect(buttons, &QDialogButtonBox::accepted, this, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
      if (!TakeFile()) return;
      if (!QMetaObject::invokeMethod(this, "_q_checkFields")) QPrintDialog::accept();
    });
  }

  void accept() override {
    if (TakeFile()) QPrintDialog::accept();
  }

 private:
  // False, once the refusal is shown, for a file the print refuses.
  bool TakeFile() {
    if (box_ == nullptr || !box_->isEnabled()) return true;
    const std::string file = TypedPathInFolder(box_->text().toStdString(), folder_);
    box_->setText(QString::fromStdString(file));
    const std::string refused = refusal_ ? refusal_(file) : std::string();
    if (refused.empty()) return true;
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(refused));
    return false;
  }

  QLineEdit* box_;
  std::string folder_;
  const FcPrinter::FileRefusal& refusal_;
};

std::string FileFailure(const QString& file, const std::string& why) {
  return "Cannot print to " + file.toStdString() + ": " + (why.empty() ? WriteErrorText(0) : why) + ".";
}

}  // namespace

QtPrinter::QtPrinter(const QString& pdfFile) : printer_(QPrinter::HighResolution) {
  if (pdfFile.isEmpty()) return;
  printer_.setOutputFormat(QPrinter::PdfFormat);
  printer_.setOutputFileName(pdfFile);
}

std::optional<FcPrinterPage> QtPrinter::Page() {
  const std::lock_guard lock(mutex_);
  if (!printer_.isValid()) return std::nullopt;
  const QPageLayout layout = printer_.pageLayout();
  const int resolution = printer_.resolution();
  if (resolution <= 0) return std::nullopt;
  const QRect full = layout.fullRectPixels(resolution);
  const QRect printable = layout.paintRectPixels(resolution);
  return FcPrinterPage{full.width(),     full.height(), printable.width(), printable.height(),
                       resolution,       resolution,    printable.left(),  printable.top()};
}

int QtPrinter::Copies() {
  const std::lock_guard lock(mutex_);
  return printer_.copyCount();
}

void QtPrinter::SetCopies(int copies) {
  const std::lock_guard lock(mutex_);
  printer_.setCopyCount(copies);
}

bool QtPrinter::Setup(const FileRefusal& fileRefusal) {
  const std::lock_guard lock(mutex_);
  PrintToFileDialog dialog(&printer_, fileRefusal);
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrinter::StartJob(const std::string& documentName) {
  mutex_.lock();
  failure_.clear();
  printer_.setDocName(QString::fromStdString(documentName));
  if (PrintsToFile() ? BeginFileJob() : painter_.begin(&printer_)) return true;
  mutex_.unlock();
  return false;
}

bool QtPrinter::BeginFileJob() {
  file_ = printer_.outputFileName();
  piped_ = std::make_unique<FcPipedFile>();
  bool begun = piped_->Open(file_.toStdString());
  if (begun) {
    printer_.setOutputFileName(QString::fromStdString(piped_->PipePath()));
    begun = painter_.begin(&printer_);
    if (begun) piped_->Start();
  }
  if (begun) return true;
  failure_ = FileFailure(file_, piped_->FailureText());
  piped_.reset();
  printer_.setOutputFileName(file_);
  return false;
}

bool QtPrinter::StartPage() {
  // Beginning the job opened its first page.
  if (!painter_.isActive()) return false;
  context_ = std::make_unique<FcDeviceContext>(painter_);
  return true;
}

FcDeviceContext* QtPrinter::DeviceContext() { return context_.get(); }

bool QtPrinter::EndPage() {
  context_.reset();
  return true;
}

bool QtPrinter::EndJob() {
  context_.reset();
  bool ended = painter_.end();
  if (piped_ != nullptr) {
    // The printer's engine has closed the pipe by now: the copy ends.
    printer_.setOutputFileName(file_);
    if (ended) ended = piped_->Commit();
    if (!ended) {
      piped_->Abandon();
      failure_ = FileFailure(file_, piped_->FailureText());
    }
    piped_.reset();
  }
  mutex_.unlock();
  return ended;
}

std::string QtPrinter::JobFailure() {
  const std::lock_guard lock(mutex_);
  return failure_;
}

std::string QtPrinter::OutputFile() {
  const std::lock_guard lock(mutex_);
  return PrintsToFile() ? printer_.outputFileName().toStdString() : std::string();
}

bool QtPrinter::PrintsToFile() const {
  return printer_.outputFormat() == QPrinter::PdfFormat && !printer_.outputFileName().isEmpty();
}
