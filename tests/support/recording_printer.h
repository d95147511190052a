/*
 * Stands in for the printer and for the device a print pass draws on, so that a test can check
 * both the job and the drawing. PrinterScope installs a RecordingPrinter whose replies are plain
 * fields to set beforehand; PrintedCalls installs a factory whose devices hand over their lines
 * when destroyed. Both scopes set null at their end, not what was installed before them.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display_surface.h"
#include "shell/printer.h"
#include "tests/support/recording_device.h"

// A printer that writes down the job, and a print surface device that keeps
// what the print pass drew after the surface is gone. Installed for the
// test's lifetime.
class RecordingPrinter : public FcPrinter {
 public:
  std::optional<FcPrinterPage> Page() override { return page; }
  int Copies() override { return copies; }
  void SetCopies(int value) override { copies = value; }
  bool Setup(const FileRefusal&) override { return false; }
  bool StartJob(const std::string& name) override {
    // Written before the answer, so a refused job leaves its line too.
    calls.push_back("StartJob " + name);
    return jobStarts;
  }
  bool StartPage() override {
    calls.push_back("StartPage");
    return pageStarts;
  }
  FcDeviceContext* DeviceContext() override { return nullptr; }
  bool EndPage() override {
    calls.push_back("EndPage");
    return true;
  }
  bool EndJob() override {
    calls.push_back("EndJob");
    return jobEnds;
  }
  std::string JobFailure() override { return failure; }
  std::string OutputFile() override { return outputFile; }

  // Letter at 600 pixels per inch, 8 by 10.5 inches printable.
  std::optional<FcPrinterPage> page = FcPrinterPage{5100, 6600, 4800, 6300, 600, 600, 150, 150};
  int copies = 1;
  bool jobStarts = true;
  bool pageStarts = true;
  bool jobEnds = true;
  std::string failure;
  std::string outputFile;
  std::vector<std::string> calls;
};

class PrintedCalls {
 public:
  PrintedCalls() {
    // Lines of an earlier scope stay in the static list until here, so they can still be read
    // after that scope has ended.
    Calls().clear();
    SetScreenDeviceFactory(&Make);
  }
  ~PrintedCalls() { SetScreenDeviceFactory(nullptr); }
  PrintedCalls(const PrintedCalls&) = delete;
  PrintedCalls& operator=(const PrintedCalls&) = delete;

  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }

 private:
  class Device : public RecordingDevice {
   public:
    // Here calls is this device's own log and Calls() the list the devices share; they append to
    // it in the order they are destroyed.
    ~Device() override { Calls().insert(Calls().end(), calls.begin(), calls.end()); }
  };
  static std::unique_ptr<FcDisplayDevice> Make() { return std::make_unique<Device>(); }
};

class PrinterScope {
 public:
  PrinterScope() : printer(std::make_shared<RecordingPrinter>()) { SetPrinter(printer); }
  ~PrinterScope() { SetPrinter(nullptr); }
  PrinterScope(const PrinterScope&) = delete;
  PrinterScope& operator=(const PrinterScope&) = delete;

  // Held here as well, so a test can change the replies and read the calls while the printer is
  // installed.
  std::shared_ptr<RecordingPrinter> printer;
};
