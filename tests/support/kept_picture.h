#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

// Whether KOVRA_TEST_OUT names a folder: a test that shows more only for a
// person to look at skips that when no one keeps its pictures.
inline bool PicturesKept() { return !qgetenv("KOVRA_TEST_OUT").isEmpty(); }

// Saves the picture under the name in the folder that KOVRA_TEST_OUT
// names, when it names one, for a person to look at.
inline void KeepPicture(const QImage& picture, const QString& name) {
  const QByteArray out = qgetenv("KOVRA_TEST_OUT");
  if (out.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(out));
  EXPECT_TRUE(picture.save(QString::fromUtf8(out) + QLatin1Char('/') + name));
}

// The widget as it shows now.
inline void KeepPicture(QWidget& widget, const QString& name) { KeepPicture(widget.grab().toImage(), name); }
