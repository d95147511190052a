/*
 * Checks how the program's settings are read from and written to an INI file. The fixture places
 * the program, its settings file and the user's data folder in one temporary folder; a test stores
 * raw texts there and loads them through the real store into a fresh settings object. Missing or
 * unusable values must give defaults, out-of-range ones are limited, and a saved object must load
 * back the same. Loading also sets the number separators, which are shared by the whole process.
 * The last test covers a separate function that derives a threshold from the memory size.
 */
#include "platform/program_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/number_separators.h"
#include "fonts/truetype_registry.h"
#include "platform/file_system.h"
#include "platform/qt/program_settings_store.h"
#include "tests/support/data_home_scope.h"
#include "tests/support/temp_dir.h"

namespace {

// A program laid out in a temporary folder, with its settings file beside it
// and the user's data folder there too.
class ProgramSettingsTest : public ::testing::Test {
 protected:
  // Default folders are derived from the folder of this path, so "bin/" is the root of the
  // expected search path, menu and font names.
  std::string ProgramPath() const { return dir_.path() + "bin/kovra"; }
  std::string IniPath() const { return dir_.path() + "settings.ini"; }

  // The store is local, so its destructor writes the value to disk before Load opens the same
  // file. The value goes in as text, as it would stand in a file edited by hand.
  void Store(const QString& key, const QString& value) {
    QSettings store(QString::fromStdString(IniPath()), QSettings::IniFormat);
    store.setValue(key, value);
  }

  // Each call starts from a new object and a newly opened store, so nothing but the file carries
  // over from one load to the next.
  ProgramSettings Load() {
    ProgramSettings settings;
    std::unique_ptr<QSettings> store = OpenSettingsStore(IniPath());
    LoadSettings(&settings, *store, ProgramPath());
    return settings;
  }

  TempDir dir_;
  // Declared after dir_ because its initializer uses that path; members are built in order of
  // declaration and destroyed in reverse.
  DataHomeScope dataHome_{dir_.path() + "data"};
};

// Pins the values of a first start. The font file is written beforehand because the default text
// font is looked up along the default search path, and without it the fallback font would be
// chosen.
TEST_F(ProgramSettingsTest, EmptyStoreGivesDefaults) {
  std::string bin = dir_.MakeDirectory("bin") + "/";
  dir_.Write("bin/Fonts/simplex.shx");
  ProgramSettings settings = Load();
  EXPECT_EQ(settings.program_directory, bin);
  EXPECT_EQ(settings.search_path, bin + ";" + bin + "Support;" + bin + "Fonts");
  EXPECT_EQ(settings.menu_file_name, bin + "Support/kovra.mnu");
  EXPECT_EQ(settings.default_text_font_file, bin + "Fonts/simplex.shx");
  EXPECT_EQ(settings.autosave_file_name, "kovra_autosave.ac$");
  EXPECT_EQ(settings.autosave_directory, dir_.path() + "data/Stonebay/KOVRA 2/");
  // Loading creates the autosave folder; nothing else in this test does.
  EXPECT_TRUE(std::filesystem::is_directory(settings.autosave_directory));
  EXPECT_EQ(settings.next_menu_command_id, 34500);
  EXPECT_EQ(settings.template_file, "");
  EXPECT_EQ(settings.save_time, 60);
  EXPECT_EQ(settings.zoom_factor, 20);
  EXPECT_EQ(settings.cursor_size, 100);
  EXPECT_EQ(settings.del_obj, 1);
  EXPECT_EQ(settings.print_pen_width[7], 0.0);
  EXPECT_EQ(settings.rev_cloud.min_arc_length, 15.0);
  EXPECT_EQ(settings.command_line.font_name, "Courier");
  // With no "Parameters" at all the grips take their first-run look.
  EXPECT_EQ(settings.grip_color, 160);
  EXPECT_EQ(settings.grip_size, 5);
}

// Without "SIMPLEX.SHX" along the search path the default text font is the
// machine's first TrueType font, named so that it can be opened.
// A data folder that cannot be made (a file stands where a folder of its
// path would go) leaves the temporary folder for the safety copies, never
// the program's own folder.
TEST_F(ProgramSettingsTest, AutosavesGoToTheTemporaryFolderWithoutADataFolder) {
  // "data" becomes a plain file here, so no folder "data/share" can be made below it.
  DataHomeScope::Use(dir_.Write("data") + "/share");
  const std::string folder = Load().autosave_directory;
  // Joining with an empty name gives the expected path a closing slash, which autosave_directory
  // has as well.
  EXPECT_EQ(std::filesystem::path(folder), std::filesystem::temp_directory_path() / "");
}

TEST_F(ProgramSettingsTest, DefaultTextFontFallsBackOnATrueTypeFile) {
  // The fallback depends on the fonts installed, so a machine without any can't run this check.
  if (FirstTrueTypeFontFile().empty()) GTEST_SKIP() << "the machine has no TrueType font";
  // The Fonts folder exists and holds a font, but not simplex.shx, so it is that one name that
  // decides the fallback.
  dir_.Write("bin/Fonts/txt.shx");
  const std::string font = Load().default_text_font_file;
  EXPECT_TRUE(FileExists(font)) << font;
  EXPECT_TRUE(IsTrueTypeFileName(font)) << font;
  std::string face;
  // A result other than 0 shows that the font registry knows the file by this very path.
  EXPECT_NE(FindTrueTypeFaceByFile(font, &face, 1), 0);
}

TEST_F(ProgramSettingsTest, PresentParametersKeepTheOrdinaryGripDefaults) {
  // One stored key of the group is enough: the grips then default to color 5 and size 4 instead of
  // the first-run 160 and 5.
  Store("Parameters/ZoomFactor", "30");
  ProgramSettings settings = Load();
  EXPECT_EQ(settings.zoom_factor, 30);
  EXPECT_EQ(settings.grip_color, 5);
  EXPECT_EQ(settings.grip_size, 4);
}

// A number outside its range moves to the nearest limit, while a text that is no int keeps the
// default: "500" gives a zoom factor of 100, but "25.5" and "99999999999" give 20. Cursor
// thickness takes only 1, 3 and 5, so 2 falls to 1 and 4 to 3.
TEST_F(ProgramSettingsTest, StoredNumbersAreClamped) {
  struct Case {
    const char* name;
    const char* stored;
    // A pointer to member lets one table check different settings; the loop applies it to the
    // object just loaded.
    int ProgramSettings::*field;
    int expected;
  } cases[] = {
      {"ZoomFactor", "1", &ProgramSettings::zoom_factor, 3},
      {"ZoomFactor", "500", &ProgramSettings::zoom_factor, 100},
      {"cursorthickness", "0", &ProgramSettings::cursor_thickness, 1},
      {"cursorthickness", "2", &ProgramSettings::cursor_thickness, 1},
      {"cursorthickness", "3", &ProgramSettings::cursor_thickness, 3},
      {"cursorthickness", "4", &ProgramSettings::cursor_thickness, 3},
      {"cursorthickness", "9", &ProgramSettings::cursor_thickness, 5},
      {"gripsize", "-1", &ProgramSettings::grip_size, 20},  // negative counts as too large
      {"gripsize", "1", &ProgramSettings::grip_size, 2},
      {"SelectBoxSize", "0", &ProgramSettings::select_box_size, 1},
      {"SnapBoxSize", "21", &ProgramSettings::snap_box_size, 20},
      {"SnapMarkerSize", "1", &ProgramSettings::snap_marker_size, 2},
      {"OSnapColor", "0", &ProgramSettings::osnap_color, 1},
      {"OSnapColor", "256", &ProgramSettings::osnap_color, 255},
      {"BackgroundColor", "0", &ProgramSettings::background_color, 0},
      {"cursorsize", "0", &ProgramSettings::cursor_size, 1},
      {"cursorsize", "101", &ProgramSettings::cursor_size, 100},
      {"coords", "3", &ProgramSettings::coords, 2},
      {"Apbox", "7", &ProgramSettings::apbox, 1},
      {"attdia", "2", &ProgramSettings::attdia, 1},
      {"offsetgaptype", "9", &ProgramSettings::offset_gap_type, 2},
      {"savetime", "0", &ProgramSettings::save_time, 0},
      {"savetime", "100000", &ProgramSettings::save_time, 100000},
      {"savetime", "ten", &ProgramSettings::save_time, 60},  // another type keeps the default
      {"ZoomFactor", "25.5", &ProgramSettings::zoom_factor, 20},
      {"ZoomFactor", "99999999999", &ProgramSettings::zoom_factor, 20},
  };
  for (const Case& c : cases) {
    Store(QStringLiteral("Parameters/") + c.name, c.stored);
    EXPECT_EQ(Load().*c.field, c.expected) << c.name << " = " << c.stored;
    // Without this, the keys stored by earlier cases would still be in the file when the next one
    // loads.
    std::filesystem::remove(IniPath());
  }
}

// A command-line font taller than any screen, typed into the file by hand,
// keeps the system's size: the bars would take lines no window holds, and
// the smallest int has no size at all.
TEST_F(ProgramSettingsTest, StoredCommandLineFontHeights) {
  // Heights up to 1000 either way keep their value and sign, and anything beyond becomes 0. The
  // last two texts lie at the edge of a 32-bit int: 2147483648 does not fit, and -2147483648 fits
  // but has no positive counterpart, so a plain abs could not judge it.
  const struct {
    const char* stored;
    std::int32_t expected;
  } cases[] = {{"-13", -13},  {"1000", 1000},    {"-1000", -1000},  {"1001", 0},
               {"100000", 0}, {"2147483647", 0}, {"2147483648", 0}, {"-2147483648", 0}};
  for (const auto& c : cases) {
    Store(QStringLiteral("Parameters/Command Line Window/CmdTextFontHeight"), c.stored);
    EXPECT_EQ(Load().command_line.font_height, c.expected) << c.stored;
    std::filesystem::remove(IniPath());
  }
}

// A search path loses its leading semicolons, and an empty one or one of 512 characters gives way
// to the default; a template name that long becomes empty. Backslashes turn into slashes only in a
// path with a drive letter, as elsewhere a backslash may be part of a file name.
TEST_F(ProgramSettingsTest, StoredTextsAndPaths) {
  std::string bin = dir_.path() + "bin/";
  struct Case {
    const char* key;
    std::string stored;
    std::string ProgramSettings::*field;
    std::string expected;
  } cases[] = {
      {"Path", ";;/a;/b", &ProgramSettings::search_path, "/a;/b"},
      {"Path", "", &ProgramSettings::search_path, bin + ";" + bin + "Support;" + bin + "Fonts"},
      {"Path", std::string(512, 'p'), &ProgramSettings::search_path, bin + ";" + bin + "Support;" + bin + "Fonts"},
      {"Path", "/a,/b;/c", &ProgramSettings::search_path, "/a,/b;/c"},
      {"Parameters/TemplateFile", "C:\\dwg\\a.dwt", &ProgramSettings::template_file, "C:/dwg/a.dwt"},
      {"Parameters/TemplateFile", "/dwg/a\\b.dwt", &ProgramSettings::template_file, "/dwg/a\\b.dwt"},
      {"Parameters/TemplateFile", std::string(512, 't'), &ProgramSettings::template_file, ""},
      {"Parameters/MenuFileName", "/m/x.mnu", &ProgramSettings::menu_file_name, "/m/x.mnu"},
  };
  for (const Case& c : cases) {
    // QSettings puts a key without a slash, such as "Path", under [General], the section the
    // handwritten file below uses too.
    Store(c.key, QString::fromStdString(c.stored));
    EXPECT_EQ(Load().*c.field, c.expected) << c.key << " = " << c.stored.substr(0, 20);
    std::filesystem::remove(IniPath());
  }
  // Written by hand, an unquoted comma would split the text into a list.
  dir_.Write("settings.ini", "[General]\nPath=/a,/b\n");
  EXPECT_EQ(Load().search_path, "/a,/b");
}

// The minimum is settled first, since the maximum is then held between it and three times it: with
// 10 stored, 5 rises to 10 and 50 drops to 30.
TEST_F(ProgramSettingsTest, RevCloudLengths) {
  struct Case {
    const char* min;
    const char* max;
    double expected_min;
    double expected_max;
  } cases[] = {
      {"10", "20", 10, 20},   {"10", "5", 10, 10},  // a maximum below the minimum is raised
      {"10", "50", 10, 30},                         // and one above three times it lowered
      {"0", "-2", 1, 1},                            // lengths that are not positive become 1
      {"nan", "inf", 15, 15},                       // non-finite lengths keep the defaults
  };
  for (const Case& c : cases) {
    Store("Parameters/RevCloud/MinArcLength", c.min);
    // Both lengths are stored in every case, so no default of one can influence the limits of the
    // other.
    Store("Parameters/RevCloud/MaxArcLength", c.max);
    RevCloudSettings rev_cloud = Load().rev_cloud;
    EXPECT_EQ(rev_cloud.min_arc_length, c.expected_min) << c.min << " " << c.max;
    EXPECT_EQ(rev_cloud.max_arc_length, c.expected_max) << c.min << " " << c.max;
    std::filesystem::remove(IniPath());
  }
}

TEST_F(ProgramSettingsTest, SavedSettingsLoadBackUnchanged) {
  // Starting from loaded settings gives the fields not set below values that a load accepts.
  ProgramSettings saved = Load();
  // A comma and a space would split or trim the text if it were written without quotes.
  saved.template_file = "/t/a, b.dwt";
  saved.menu_file_name = "/m/kovra.mnu";
  saved.search_path = "/x;/y";
  saved.zoom_factor = 35;
  saved.cursor_thickness = 3;
  saved.grip_color = 9;
  saved.save_time = -1;
  saved.big_icon_toolbar = 1;
  saved.print_pen_width[1] = 0.35;
  // One third has no exact decimal form, so it comes back equal only if enough digits are written.
  // The comparison below is exact and allows no rounding.
  saved.print_pen_width[255] = 1.0 / 3.0;
  saved.command_line = {0x102030, 0xFFEEDD, "Mono", -13, 700, 1, 204};
  // Values here must already satisfy the loader's limits, or they would come back changed: 7.25
  // lies below three times 2.5, which is 7.5.
  saved.rev_cloud = {1, 2.5, 7.25};
  {
    // The block ends the store's life before the file is loaded again, so the load sees what
    // reached the disk.
    std::unique_ptr<QSettings> store = OpenSettingsStore(IniPath());
    ASSERT_TRUE(SaveSettings(saved, *store));
  }
  ProgramSettings loaded = Load();
  EXPECT_EQ(loaded.template_file, saved.template_file);
  EXPECT_EQ(loaded.menu_file_name, saved.menu_file_name);
  EXPECT_EQ(loaded.search_path, saved.search_path);
  // Going through the rule table covers every parameter in it, so a rule added later is compared
  // without a change here.
  for (const ParameterRule& rule : ParameterRules()) EXPECT_EQ(loaded.*rule.field, saved.*rule.field) << rule.name;
  EXPECT_EQ(loaded.print_pen_width, saved.print_pen_width);
  EXPECT_EQ(loaded.command_line.back_color, saved.command_line.back_color);
  EXPECT_EQ(loaded.command_line.text_color, saved.command_line.text_color);
  EXPECT_EQ(loaded.command_line.font_name, "Mono");
  EXPECT_EQ(loaded.command_line.font_height, -13);
  EXPECT_EQ(loaded.command_line.font_weight, 700);
  EXPECT_EQ(loaded.command_line.font_italic, 1);
  EXPECT_EQ(loaded.command_line.font_char_set, 204);
  EXPECT_EQ(loaded.rev_cloud.style, 1);
  EXPECT_EQ(loaded.rev_cloud.min_arc_length, 2.5);
  EXPECT_EQ(loaded.rev_cloud.max_arc_length, 7.25);
}

// A width the pen width dialog would refuse prints as none.
TEST_F(ProgramSettingsTest, PenWidthsThatAreNoWidthLoadAsNone) {
  Store("PrintPenWidth/1", "0.25");
  Store("PrintPenWidth/2", "-0.5");
  Store("PrintPenWidth/3", "wide");
  Store("PrintPenWidth/4", "nan");
  // Negative zero equals 0.0, so the comparison below would let it pass; only the sign bit tells
  // them apart.
  Store("PrintPenWidth/255", "-0");
  const ProgramSettings settings = Load();
  EXPECT_EQ(settings.print_pen_width[1], 0.25);
  // Covers a negative width, a text, a non-finite number and negative zero; color 1 above shows
  // that a proper width is kept.
  for (int color : {2, 3, 4, 255}) {
    EXPECT_EQ(settings.print_pen_width[color], 0.0) << color;
    EXPECT_FALSE(std::signbit(settings.print_pen_width[color])) << color;
  }
}

TEST_F(ProgramSettingsTest, UnwritableStoreReportsFailure) {
  std::string blocker = dir_.Write("blocker");
  // The parent of this path is a plain file, so the settings file can't be created and the save
  // has to report it.
  std::unique_ptr<QSettings> store = OpenSettingsStore(blocker + "/settings.ini");
  EXPECT_FALSE(SaveSettings(ProgramSettings{}, *store));
}

TEST_F(ProgramSettingsTest, LoadingPublishesTheSeparators) {
  // Other separators are set first, so that the checks can pass only if loading replaced them.
  SetNumberSeparators({',', ';'});
  Load();
  NumberSeparators separators = GetNumberSeparators();
  EXPECT_EQ(separators.decimal, '.');
  EXPECT_EQ(separators.list, ',');
}

TEST(RedrawProgressThreshold, FollowsPhysicalMemory) {
  constexpr std::uint64_t kMb = 1024 * 1024;
  struct Case {
    std::uint64_t bytes;
    // The cases stand on both sides of two steps: 120 MB still gives 10000 and 121 MB gives 15000,
    // 505 MB gives 30000 and 506 MB gives 45000. The step from 15000 to 30000 is only known to lie
    // between 245 and 505 MB.
    int threshold;
  } cases[] = {{64 * kMb, 10000},  {120 * kMb, 10000}, {121 * kMb, 15000},  {245 * kMb, 15000},
               {505 * kMb, 30000}, {506 * kMb, 45000}, {16384 * kMb, 45000}};
  for (const Case& c : cases) EXPECT_EQ(RedrawProgressThreshold(c.bytes), c.threshold) << c.bytes / kMb;
}

}  // namespace
