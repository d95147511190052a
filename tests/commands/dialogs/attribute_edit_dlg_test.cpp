#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/dialogs/attribute_edit_dlg.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/text/attribute.h"

namespace {

// The value dialog over attributes and definitions that a test adds.
class AttributeRowsTest : public ::testing::Test {
 protected:
  AttributeRowsTest() : definitions_(4) {
    dialog_.m_pAttributes = &pointers_;
    dialog_.m_pAttributeDefs = &definitions_;
  }

  void Define(const char* tag, const char* prompt) {
    auto& definition = defs_.emplace_back(std::make_unique<FcAttributeDef>());
    definition->SetTag(tag);
    definition->SetPrompt(prompt);
    definitions_.Add(definition.get());
  }

  void Attach(const char* tag, const char* value) {
    auto& attribute = attributes_.emplace_back(std::make_unique<FcAttribute>());
    attribute->SetTag(tag);
    attribute->SetText(value);
    pointers_.push_back(attribute.get());
  }

  // The names of the rows under the header.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const CAttributeEditDlg::Row& row : dialog_.Rows()) {
      if (row.attribute >= 0) names.push_back(row.name);
    }
    return names;
  }

  std::vector<std::unique_ptr<FcAttribute>> attributes_;
  std::vector<std::unique_ptr<FcAttributeDef>> defs_;
  std::vector<FcAttribute*> pointers_;
  FcEntitySets definitions_;
  CAttributeEditDlg dialog_;
};

// A reference made before its block was redefined: the block now lists
// its definitions in another order and lacks one of the reference's tags.
class AttributeEditDlgTest : public AttributeRowsTest {
 protected:
  AttributeEditDlgTest() {
    for (const auto& [tag, text] : {std::pair{"ROOM", "B7"}, {"EXTRA", "X"}, {"OWNER", "KIM"}}) Attach(tag, text);
    for (const auto& [tag, prompt] : {std::pair{"owner", "Owner"}, {"ROOM", "Room number"}}) Define(tag, prompt);
  }
};

TEST_F(AttributeEditDlgTest, EveryAttributeHasARowUnderThePromptOfItsOwnTag) {
  const std::vector<CAttributeEditDlg::Row> rows = dialog_.Rows();
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char* name;
    const char* value;
    int attribute;
  } expected[] = {
      {"TAG[Prompt]", "Value", -1},
      {"ROOM[Room number]", "B7", 0},
      {"EXTRA[]", "X", 1},
      {"OWNER[Owner]", "KIM", 2},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, expected[i].name) << i;
    EXPECT_EQ(rows[i].value, expected[i].value) << i;
    EXPECT_EQ(rows[i].attribute, expected[i].attribute) << i;
  }
}

TEST_F(AttributeEditDlgTest, OkWritesEachRowIntoItsOwnAttributeOnly) {
  std::vector<CAttributeEditDlg::Row> rows = dialog_.Rows();
  rows[2].value = "Y";
  rows[3].value = "LEE";
  // A row for an attribute that is not there writes nothing.
  rows.push_back({"GHOST[]", "Z", 7});
  dialog_.OnOK(rows);
  EXPECT_EQ(attributes_[0]->GetText(), "B7");
  EXPECT_EQ(attributes_[1]->GetText(), "Y");
  EXPECT_EQ(attributes_[2]->GetText(), "LEE");
}

// A block's definitions may share a tag, and in a double-byte code page
// two tags may differ only in a second byte that reads as a letter.
using AttributeEditDlgTagsTest = AttributeRowsTest;

// Two lines of an address: each attribute shows under the prompt of its
// own line, in the block's order.
TEST_F(AttributeEditDlgTagsTest, ATagDefinedTwiceShowsEachPromptOnce) {
  Define("ADDRESS", "First line");
  Define("ADDRESS", "Second line");
  Attach("ADDRESS", "1 High St");
  Attach("ADDRESS", "Leeds");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ADDRESS[First line]", "ADDRESS[Second line]"}));
}

// In a Shift-JIS drawing ヂ and ア differ only in a second byte that reads
// as "a" and "A": neither takes the other's prompt.
TEST_F(AttributeEditDlgTagsTest, DoubleByteTagsPairOnlyWithTheirOwnLetters) {
  FcGraph graph;
  graph.GetSysVars().dwgcodepage = 932;
  dialog_.m_pGraph = &graph;
  Define("\x83\x61", "Dee");
  Define("\x83\x41", "Ah");
  Attach("\x83\x41", "1");
  Attach("\x83\x61", "2");
  EXPECT_EQ(Names(), (std::vector<std::string>{"ア[Ah]", "ヂ[Dee]"}));
}

}  // namespace
