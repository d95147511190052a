#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/extended_data.h"
#include "files/object_registrations.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/object_factory.h"
#include "entities/blocks/undo_image_items.h"
#include "imaging/dib.h"
#include "entities/blocks/raster_image.h"
#include "filers/file_object.h"
#include "platform/recording_frame_link.h"
#include "tests/support/notes_dictionary.h"
#include "tests/support/temp_dir.h"

namespace {

class UndoImageItemsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterObjectFactories(); }
  void SetUp() override { SetFrameLink(&link_); }
  void TearDown() override { SetFrameLink(nullptr); }

  FcRasterVariables* Variables() {
    return dynamic_cast<FcRasterVariables*>(graph_.GetNamedObjects().GetAt(kImageVariablesName));
  }

  FcDictionary* Images() { return dynamic_cast<FcDictionary*>(graph_.GetNamedObjects().GetAt(kImageDictionaryName)); }

  FcRasterImageDef* Definition(const std::string& name) {
    return Images() != nullptr ? dynamic_cast<FcRasterImageDef*>(Images()->GetAt(name)) : nullptr;
  }

  // A 3 x 2 BMP file in the test's folder.
  std::string WriteBmp(const std::string& name) {
    const std::string path = temp_.path() + name;
    CDib picture;
    FcFile file;
    EXPECT_TRUE(picture.CreateBlank(24, 3, 2));
    EXPECT_TRUE(file.Open(path, kFcOpenWrite | kFcOpenCreate));
    EXPECT_TRUE(picture.WriteFile(file));
    EXPECT_TRUE(file.Close());
    return path;
  }

  FcRasterImageDef* AddDefinition(const std::string& name, bool loaded) {
    auto* definition = new FcRasterImageDef;
    definition->SetFilePath(WriteBmp(name + ".bmp"));
    definition->SetLoaded(true);
    definition->Load(&graph_);
    definition->SetLoaded(loaded);
    graph_.TakeHandle(*definition);
    Images()->SetAt(name, definition);
    return definition;
  }

  RecordingFrameLink link_;
  TempDir temp_;
  FcGraph graph_;
};

// The frame setting, or the absence of the raster variables, goes back and
// forth with undo and redo.
TEST_F(UndoImageItemsTest, ImageFrameExchangesTheSettingOrItsAbsence) {
  auto* variables = new FcRasterVariables;
  variables->SetImageFrame(1);
  ASSERT_TRUE(graph_.AddNamedObject(kImageVariablesName, variables));
  FcImageFrameUndo item;
  item.Capture(graph_);
  Variables()->SetImageFrame(0);
  EXPECT_TRUE(item.Undo(graph_));
  ASSERT_NE(Variables(), nullptr);
  EXPECT_EQ(Variables()->GetImageFrame(), 1);
  EXPECT_TRUE(item.Redo(graph_));
  EXPECT_EQ(Variables()->GetImageFrame(), 0);

  graph_.GetNamedObjects().Remove(kImageVariablesName);
  FcImageFrameUndo fromNone;
  fromNone.Capture(graph_);
  EXPECT_FALSE(fromNone.IsPresent());
  auto* made = new FcRasterVariables;
  made->SetImageFrame(2);
  ASSERT_TRUE(graph_.AddNamedObject(kImageVariablesName, made));
  EXPECT_TRUE(fromNone.Undo(graph_));
  EXPECT_EQ(Variables(), nullptr);
  EXPECT_TRUE(fromNone.IsPresent());
  EXPECT_TRUE(fromNone.Redo(graph_));
  ASSERT_NE(Variables(), nullptr);
  EXPECT_EQ(Variables()->GetImageFrame(), 2);
}

// Undoing an image command puts the definitions back as they were (same
// handles; pictures loaded unless marked not loaded), binds the drawing's
// images to them and keeps the replaced ones without pictures for redo.
// An image whose definition goes away stays in the drawing.
TEST_F(UndoImageItemsTest, ImageDefinitionsGoBackAndForth) {
  auto* dictionary = new FcDictionary;
  ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, dictionary));
  const FcHandle dictionaryHandle = dictionary->GetHandle();
  FcRasterImageDef* first = AddDefinition("first", true);
  FcRasterImageDef* kept = AddDefinition("kept", false);
  const FcHandle firstHandle = first->GetHandle();
  const FcHandle keptHandle = kept->GetHandle();
  auto* image = new FcRasterImage;
  image->SetImageDef(first);
  graph_.AddEntity(image, false);
  ASSERT_TRUE(image->AttachImageDef(graph_));

  FcImgDefUndoItem empty;
  EXPECT_FALSE(empty.Undo(graph_));

  FcImgDefUndoItem item;
  item.Capture(graph_);
  // The command attaches a second picture and an image of it.
  FcRasterImageDef* added = AddDefinition("added", true);
  auto* addedImage = new FcRasterImage;
  addedImage->SetImageDef(added);
  graph_.AddEntity(addedImage, false);
  ASSERT_TRUE(addedImage->AttachImageDef(graph_));

  ASSERT_TRUE(item.Undo(graph_));
  ASSERT_NE(Images(), nullptr);
  EXPECT_EQ(Images()->GetHandle(), dictionaryHandle);
  EXPECT_EQ(Images()->GetEntryCount(), 2);
  ASSERT_NE(Definition("first"), nullptr);
  ASSERT_NE(Definition("kept"), nullptr);
  EXPECT_EQ(Definition("added"), nullptr);
  EXPECT_EQ(Definition("first")->GetHandle(), firstHandle);
  EXPECT_EQ(Definition("kept")->GetHandle(), keptHandle);
  EXPECT_TRUE(Definition("first")->IsImageLoaded());
  EXPECT_FALSE(Definition("kept")->IsImageLoaded());
  EXPECT_EQ(image->GetImageDef(), Definition("first"));
  ASSERT_EQ(Definition("first")->GetReactors().GetCount(), 1);
  EXPECT_EQ(Definition("first")->GetReactors().GetAt(0)->GetOwner(), image);
  EXPECT_EQ(image->GetReactor(), Definition("first")->GetReactors().GetAt(0));
  EXPECT_TRUE(graph_.GetCurrentBlock()->GetEntities().Contains(addedImage));
  EXPECT_EQ(addedImage->GetImageDef(), nullptr);
  ASSERT_NE(item.GetSavedDictionary(), nullptr);
  EXPECT_EQ(item.GetSavedDictionary()->GetEntryCount(), 3);
  for (int i = 0; i < item.GetSavedDictionary()->GetEntryCount(); ++i) {
    const auto* saved = dynamic_cast<const FcRasterImageDef*>(item.GetSavedDictionary()->GetEntry(i).object);
    ASSERT_NE(saved, nullptr);
    EXPECT_FALSE(saved->IsImageLoaded());
    EXPECT_FALSE(saved->IsLive());
    EXPECT_EQ(saved->GetReactors().GetCount(), 0);
  }

  ASSERT_TRUE(item.Redo(graph_));
  ASSERT_NE(Definition("added"), nullptr);
  EXPECT_TRUE(Definition("added")->IsImageLoaded());
  EXPECT_EQ(Definition("added")->GetLoaded(), 1);
  EXPECT_EQ(addedImage->GetImageDef(), Definition("added"));
  EXPECT_EQ(image->GetImageDef(), Definition("first"));
  EXPECT_EQ(Definition("first")->GetReactors().GetCount(), 1);
  EXPECT_EQ(item.GetSavedDictionary()->GetEntryCount(), 2);
}

// The image dictionary and its definitions come back with the extension
// dictionaries they owned, each under its handle with its entry, after a
// command that replaced or removed them.
TEST_F(UndoImageItemsTest, WhatTheDefinitionsOwnComesBackWithThem) {
  auto* images = new FcDictionary;
  ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, images));
  images->SetHardOwner(true);
  FcRasterImageDef* first = AddDefinition("first", true);
  const auto giveNotes = [this](FcObject& owner) { return GiveNotesDictionary(graph_, owner); };
  const auto imagesOwns = giveNotes(*images);
  const auto firstOwns = giveNotes(*first);
  FcImgDefUndoItem item;
  item.Capture(graph_);
  // The command drops the definition and gives the dictionary up.
  graph_.GetNamedObjects().Remove(kImageDictionaryName);
  ASSERT_TRUE(item.Undo(graph_));

  ASSERT_NE(Images(), nullptr);
  ASSERT_NE(Definition("first"), nullptr);
  EXPECT_EQ(Images()->GetHardOwner(), 1);
  const std::vector<std::pair<FcObject*, std::pair<FcHandle, FcHandle>>> owners = {
      {Images(), imagesOwns}, {Definition("first"), firstOwns}};
  for (const auto& [owner, handles] : owners) {
    const FcDictionary* dictionary = owner->GetExtDictionary();
    ASSERT_NE(dictionary, nullptr) << owner->GetRecordName();
    EXPECT_EQ(dictionary->GetHandle(), handles.first);
    EXPECT_EQ(dictionary->GetOwner(), owner);
    const FcObject* notes = dictionary->GetAt("KOVRA_NOTES");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetHandle(), handles.second);
    EXPECT_EQ(notes->GetOwner(), dictionary);
  }
}

// Undone with nothing changed, an image step leaves the dictionary as it
// was: its extended data and its entries that are no definitions stay,
// each under its handle, and so after Redo.
TEST_F(UndoImageItemsTest, UndoAndRedoKeepTheDictionaryWhole) {
  auto* images = new FcDictionary;
  ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, images));
  images->GetXdata().GetForApp(graph_.AddAppId("SURVEY"))->SetChain(BuildResBufList(1000, "kerb", 0));
  AddDefinition("first", true);
  auto* holder = new FcPlaceHolder;
  graph_.TakeHandle(*holder);
  const FcHandle holderHandle = holder->GetHandle();
  images->SetAt("held", holder);
  FcImgDefUndoItem item;
  item.Capture(graph_);
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    ASSERT_TRUE(redo ? item.Redo(graph_) : item.Undo(graph_));
    ASSERT_NE(Images(), nullptr);
    const FcExtendData* survey = std::as_const(*Images()).GetXdata().FindByAppName("SURVEY");
    ASSERT_NE(survey, nullptr);
    ASSERT_NE(survey->head, nullptr);
    EXPECT_STREQ(survey->head->text, "kerb");
    EXPECT_EQ(survey->application, graph_.GetAppIdList().FindByName("SURVEY"));
    const FcObject* held = Images()->GetAt("held");
    ASSERT_NE(dynamic_cast<const FcPlaceHolder*>(held), nullptr);
    EXPECT_EQ(held->GetHandle(), holderHandle);
    EXPECT_EQ(held->GetOwner(), Images());
    ASSERT_NE(Definition("first"), nullptr);
    EXPECT_TRUE(Definition("first")->IsImageLoaded());
  }
}

// The first image of a drawing without an image dictionary makes one:
// Undo leaves the drawing without it again, and Redo brings it back with
// its definition.
TEST_F(UndoImageItemsTest, UndoOfTheFirstImageLeavesNoDictionary) {
  FcImgDefUndoItem item;
  item.Capture(graph_);
  ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, new FcDictionary));
  const FcHandle added = AddDefinition("added", true)->GetHandle();
  ASSERT_TRUE(item.Undo(graph_));
  EXPECT_EQ(graph_.GetNamedObjects().GetAt(kImageDictionaryName), nullptr);
  ASSERT_TRUE(item.Redo(graph_));
  ASSERT_NE(Definition("added"), nullptr);
  EXPECT_EQ(Definition("added")->GetHandle(), added);
  ASSERT_TRUE(item.Undo(graph_));
  EXPECT_EQ(graph_.GetNamedObjects().GetAt(kImageDictionaryName), nullptr);
}

// An undo that has to put definitions back into a drawing that lost its
// image dictionary makes the dictionary again.
TEST_F(UndoImageItemsTest, MissingImageDictionaryIsMadeAgain) {
  auto* dictionary = new FcDictionary;
  ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, dictionary));
  AddDefinition("first", true);
  FcImgDefUndoItem item;
  item.Capture(graph_);
  graph_.GetNamedObjects().Remove(kImageDictionaryName);
  ASSERT_TRUE(item.Undo(graph_));
  ASSERT_NE(Definition("first"), nullptr);
  EXPECT_TRUE(Definition("first")->IsImageLoaded());
  ASSERT_NE(item.GetSavedDictionary(), nullptr);
  EXPECT_EQ(item.GetSavedDictionary()->GetEntryCount(), 0);
}

}  // namespace
