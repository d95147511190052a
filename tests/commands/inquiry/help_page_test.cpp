#include "commands/inquiry/help_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/program_settings.h"
#include "shell/menu_command_ids.h"
#include "shell/menu_text_reader.h"
#include "tests/support/menu_fixture.h"

namespace {

const HelpEntry& EntryOf(const std::vector<HelpEntry>& entries, const std::string& name) {
  static const HelpEntry none;
  const auto found =
      std::find_if(entries.begin(), entries.end(), [&](const HelpEntry& entry) { return entry.name == name; });
  return found == entries.end() ? none : *found;
}

// Each command of the table has its entry, which gathers from the menu
// file where it is offered and its help string, and from the alias file
// the aliases that name it alone.
TEST(HelpPageTest, EntriesGatherMenuPlacesKeysHelpAndAliasesOfEachCommand) {
  FcInterface menus;
  ASSERT_EQ(ReadMenuText(menus, kSampleMenuText, "sample.mnu").message, "");
  AliasTable aliases;
  AddAlias(aliases, "Line", "L");
  AddAlias(aliases, "new", "N");
  AddAlias(aliases, "Zoom E", "ZE");
  const std::vector<HelpEntry> entries = HelpEntries(menus, aliases);

  const HelpEntry& created = EntryOf(entries, "New");
  EXPECT_EQ(created.menuPlaces, std::vector<std::string>{"File > New"});
  EXPECT_EQ(created.toolbarPlaces, std::vector<std::string>{"Main > New"});
  EXPECT_EQ(created.keys, std::vector<std::string>{"Ctrl+N"});
  EXPECT_EQ(created.help, "Creates a drawing");
  EXPECT_EQ(created.aliases, std::vector<std::string>{"N"});
  EXPECT_TRUE(created.application);

  const HelpEntry& saved = EntryOf(entries, "QSave");
  EXPECT_EQ(saved.menuPlaces, std::vector<std::string>{"File > More > Save"});
  const HelpEntry& line = EntryOf(entries, "Line");
  EXPECT_EQ(line.aliases, std::vector<std::string>{"L"});
  EXPECT_EQ(line.toolbarPlaces, std::vector<std::string>{"Main > Line"});
  EXPECT_FALSE(line.application);
  EXPECT_TRUE(EntryOf(entries, "Zoom").aliases.empty()) << "an alias with answers is not the command's";
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const HelpEntry& a, const HelpEntry& b) {
    return HelpAnchor(a.name) < HelpAnchor(b.name);
  }));
}

// The help of a command is the text the status bar shows for its item:
// help IDs match without regard to case, and of two help lines for one ID
// the one the status bar finds first.
TEST(HelpPageTest, HelpTextIsTheOneTheStatusBarShows) {
  FcInterface menus;
  ASSERT_EQ(ReadMenuText(menus,
                         "***POP1\n**DRAW\nID_MnDraw [&Draw]\nID_Line [&Line]^C^C_line\nID_Arc [&Arc]^C^C_arc\n"
                         "***HELPSTRINGS\nID_LINE [Draws lines]\nID_Arc [Draws arcs]\nID_Arc [Draws an arc]\n",
                         "help.mnu")
                .message,
            "");
  AssignMenuCommandIds(menus, kFirstMenuCommandId);
  const std::vector<HelpEntry> entries = HelpEntries(menus, {});
  for (const FcMenuItem* item : {menus.root.FindCommandByName("ID_Line"), menus.root.FindCommandByName("ID_Arc")}) {
    ASSERT_NE(item, nullptr);
    std::string shown;
    ASSERT_TRUE(menus.GetHelpString(item->command_id, &shown)) << item->id_name;
    EXPECT_EQ(EntryOf(entries, item->id_name.substr(3)).help, shown) << item->id_name;
  }
}

// An alias is listed only where typing it leads: the first entry of a name
// (any case) answers it, and a name with a leading "_" passes the aliases by.
TEST(HelpPageTest, AnAliasTypingNeverReachesIsNotListed) {
  const AliasTable aliases{{{"Line", "L"}, {"Circle", "l"}, {"Arc", "_A"}, {"Circle", "C"}}};
  const std::vector<HelpEntry> entries = HelpEntries(FcInterface(), aliases);
  EXPECT_EQ(EntryOf(entries, "Line").aliases, std::vector<std::string>{"L"});
  EXPECT_EQ(EntryOf(entries, "Circle").aliases, std::vector<std::string>{"C"});
  EXPECT_TRUE(EntryOf(entries, "Arc").aliases.empty());
}

// An item runs its command also when its macro marks it to run inside
// another, as the view starts it.
TEST(HelpPageTest, AMarkedMacroBelongsToItsCommand) {
  FcInterface menus;
  ASSERT_EQ(ReadMenuText(menus, "***POP1\n**VIEW\nID_MnView [&View]\nID_Zoom [&Zoom]'_zoom\n", "view.mnu").message, "");
  EXPECT_EQ(EntryOf(HelpEntries(menus, {}), "Zoom").menuPlaces, std::vector<std::string>{"View > Zoom"});
}

// The page links every entry and shows texts as text, whatever they hold.
TEST(HelpPageTest, ThePageAnchorsEveryEntryAndEscapesItsTexts) {
  HelpEntry entry;
  entry.name = "Line";
  entry.help = "Draws <lines> & more";
  entry.prompts = {"First point:"};
  const std::string html = HelpPageHtml({entry});
  EXPECT_NE(html.find("href=\"#cmd-line\""), std::string::npos);
  EXPECT_NE(html.find("id=\"cmd-line\""), std::string::npos);
  EXPECT_NE(html.find("Draws &lt;lines&gt; &amp; more"), std::string::npos);
  EXPECT_NE(html.find("First point:"), std::string::npos);
  EXPECT_NE(html.find("id=\"files\""), std::string::npos);
  EXPECT_EQ(html.find("<lines>"), std::string::npos);
}

}  // namespace
