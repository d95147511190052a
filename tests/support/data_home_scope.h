#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <string>

// Points the user's data folder (XDG_DATA_HOME) at the folder for the life
// of the scope, so that what the program keeps there stays in the test's
// own folder; the variable is as it was afterwards.
class DataHomeScope {
 public:
  explicit DataHomeScope(const std::string& folder) : saved_(qgetenv("XDG_DATA_HOME")) { Use(folder); }
  ~DataHomeScope() {
    if (saved_.isNull()) {
      qunsetenv("XDG_DATA_HOME");
    } else {
      qputenv("XDG_DATA_HOME", saved_);
    }
  }
  DataHomeScope(const DataHomeScope&) = delete;
  DataHomeScope& operator=(const DataHomeScope&) = delete;

  static void Use(const std::string& folder) { qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder)); }

 private:
  QByteArray saved_;
};
