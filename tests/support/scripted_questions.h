/*
 * Replies to each question at once from a field the test sets beforehand; a reply is not used up,
 * so repeated questions get the same one until the test changes it.
 */
#pragma once

#include <string>
#include <vector>

#include "window/drawing_view.h"

// Answers the drawing windows' questions from a test's script and keeps
// what they asked and showed.
struct ScriptedQuestions : UserQuestions {
  SaveAnswer AskSaveChanges(const std::string& question) override {
    questions.push_back(question);
    return saveAnswer;
  }
  RecoverAnswer AskRecover(const std::string& question) override {
    questions.push_back(question);
    return recoverAnswer;
  }
  // Path requests leave no entry in questions, and the kind and drawing do not affect the choice.
  SaveChoice ChooseSavePath(FcFileKind, const FcGraph*) override { return saveChoice; }
  std::vector<std::string> ChooseOpenPaths() override { return openPaths; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  // Title "Save" with text "Done" is kept as "Save: Done", in the same list as untitled messages.
  void ShowTitledMessage(const std::string& title, const std::string& text) override {
    messages.push_back(title + ": " + text);
  }

  SaveAnswer saveAnswer = SaveAnswer::kCancel;
  RecoverAnswer recoverAnswer = RecoverAnswer::kDecline;
  SaveChoice saveChoice;
  std::vector<std::string> openPaths;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
};
