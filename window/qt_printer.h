#pragma once

#include <QPainter>
#include <QPrinter>
#include <memory>
#include <mutex>
#include <string>

#include "platform/piped_file.h"
#include "shell/printer.h"
#include "window/screen_device.h"

// The program's printer on Qt's printing support. The setup dialog runs on
// the window thread; a job may run on a command thread.
class QtPrinter : public FcPrinter {
 public:
  // With a file name, jobs are written to that PDF file.
  explicit QtPrinter(const QString& pdfFile = {});

  std::optional<FcPrinterPage> Page() override;
  int Copies() override;
  void SetCopies(int copies) override;
  bool Setup(const FileRefusal& fileRefusal) override;
  bool StartJob(const std::string& documentName) override;
  bool StartPage() override;
  FcDeviceContext* DeviceContext() override;
  bool EndPage() override;
  bool EndJob() override;
  std::string JobFailure() override;
  std::string OutputFile() override;

 private:
  // Whether jobs go to the PDF file the printer names.
  bool PrintsToFile() const;
  // Begins the painter on a job printed to the PDF file: Qt writes it
  // through a pipe into the file, which takes the old file's place only
  // whole.
  bool BeginFileJob();

  std::mutex mutex_;
  QPrinter printer_;
  QPainter painter_;
  std::unique_ptr<FcDeviceContext> context_;
  // The file the job prints to while it runs; the printer names the pipe
  // meanwhile.
  QString file_;
  std::unique_ptr<FcPipedFile> piped_;
  std::string failure_;
};
