#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

// Saves the picture under the name in the folder that KOVRA_TEST_OUT
// names, when it names one, for a person to look at.
inline void KeepPicture(const QImage& picture, const QString& name) {
  const QByteArray out = qgetenv("KOVRA_TEST_OUT");
  if (out.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(out));
  EXPECT_TRUE(picture.save(QString::fromUtf8(out) + QLatin1Char('/') + name));
}
