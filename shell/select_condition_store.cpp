/*
 * Saves a selection filter's lists of types, layers, linetypes and colors in QSettings under the
 * condition's name, and reads them back. Each list is a subgroup of numbered keys, written from 0
 * without gaps, and reading counts up until a key gives no usable value, so no length is stored.
 * Saving clears the group first and loading clears the filter first, so neither mixes old entries
 * with new ones.
 */
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <charconv>
#include <optional>
#include <string>

#include "shell/entity_select_filter.h"

// Names are kept byte for byte: Latin-1 maps every byte to one character
// and back, whatever code page the drawing's names are in.
namespace {

constexpr std::size_t kMaxStoredName = 512;
constexpr int kMaxColor = 256;

QString Bytes(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// A slash or backslash would make the name a path to other conditions.
bool UsableName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

// The name is the user's own, typed and listed in UTF-8, unlike the
// drawing's names the condition holds.
QString ConditionGroup(std::string_view name) {
  return QStringLiteral("SelectConditions/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::optional<std::string> StoredName(const QSettings& store, const QString& key) {
  const QVariant value = store.value(key);
  QString text;
  // An unquoted comma in a hand-edited file makes a list of the name.
  if (value.typeId() == QMetaType::QStringList) {
    text = value.toStringList().join(',');
  } else if (value.typeId() == QMetaType::QString) {
    text = value.toString();
  } else {
    return std::nullopt;
  }
  const QByteArray bytes = text.toLatin1();
  if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kMaxStoredName) return std::nullopt;
  return bytes.toStdString();
}

// A value may come back from the store as text, so it is parsed from its string form, and the
// whole text must be a number from 0 to 256: "7" gives 7, while "7a", "-1" and "257" give nothing.
std::optional<std::int16_t> StoredColor(const QSettings& store, const QString& key) {
  const QVariant value = store.value(key);
  if (!value.isValid()) return std::nullopt;
  const std::string text = value.toString().toStdString();
  int color = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), color);
  if (error != std::errc() || end != text.data() + text.size() || color < 0 || color > kMaxColor) return std::nullopt;
  return static_cast<std::int16_t>(color);
}

void WriteNames(QSettings& store, const QString& subkey, const QString& prefix, const std::vector<std::string>& names) {
  store.beginGroup(subkey);
  for (std::size_t i = 0; i < names.size(); ++i) store.setValue(prefix + QString::number(i), Bytes(names[i]));
  store.endGroup();
}

template <typename Add>
void ReadNames(QSettings& store, const QString& subkey, const QString& prefix, Add add) {
  store.beginGroup(subkey);
  for (int i = 0;; ++i) {
    std::optional<std::string> name = StoredName(store, prefix + QString::number(i));
    // The first missing, empty or overlong entry ends the list: with type0, type1 and type3
    // stored, two names are read.
    if (!name) break;
    add(*name);
  }
  store.endGroup();
}

}  // namespace

bool FcEntSelectFilter::SaveToRegistry(QSettings& store, std::string_view name) const {
  if (!UsableName(name)) return false;
  store.beginGroup(ConditionGroup(name));
  // An empty key removes everything in the open group. Without this, saving two layers over three
  // would leave layer2 behind, and loading would read it as part of the list.
  store.remove(QString());
  WriteNames(store, QStringLiteral("Types"), QStringLiteral("type"), types_.names);
  WriteNames(store, QStringLiteral("Layers"), QStringLiteral("layer"), layers_.names);
  WriteNames(store, QStringLiteral("Linetypes"), QStringLiteral("linetype"), linetypes_.names);
  store.beginGroup(QStringLiteral("Colors"));
  for (std::size_t i = 0; i < colors_.size(); ++i)
    store.setValue(QStringLiteral("color") + QString::number(i), static_cast<int>(colors_[i]));
  store.endGroup();
  store.endGroup();
  // The write is forced out here so that status() can tell of a failure to store it.
  store.sync();
  return store.status() == QSettings::NoError;
}

// True means only that the name was usable: a condition that was not stored loads as an empty
// filter. The filter is emptied even when the name is refused.
bool FcEntSelectFilter::LoadFromRegistry(QSettings& store, std::string_view name) {
  Clear();
  if (!UsableName(name)) return false;
  store.beginGroup(ConditionGroup(name));
  ReadNames(store, QStringLiteral("Types"), QStringLiteral("type"), [this](const std::string& n) { AddType(n); });
  ReadNames(store, QStringLiteral("Layers"), QStringLiteral("layer"), [this](const std::string& n) { AddLayer(n); });
  ReadNames(store, QStringLiteral("Linetypes"), QStringLiteral("linetype"),
            [this](const std::string& n) { AddLinetype(n); });
  store.beginGroup(QStringLiteral("Colors"));
  for (int i = 0;; ++i) {
    const std::optional<std::int16_t> color = StoredColor(store, QStringLiteral("color") + QString::number(i));
    if (!color) break;
    colors_.push_back(*color);
  }
  store.endGroup();
  store.endGroup();
  return true;
}
