/*
 * Holds the choice of a listed block or a drawing file and decides whether OK may close the
 * dialog. ChooseListedName and ChooseFile switch the source, and OnOK checks counts, source and
 * scale in that order. The on-screen choice is shared by the whole program and changes only when
 * OnOK succeeds.
 */
#include "commands/dialogs/insert_blk_dlg.h"

#include <atomic>
#include <cmath>
#include <filesystem>

#include "commands/dialogs/real_box.h"
#include "commands/dialogs/table_lists.h"
#include "database/block.h"
#include "database/graph.h"
#include "entities/blocks/insert.h"
#include "platform/file_system.h"

namespace {

// Program-wide, as the user left it at the last OK.
std::atomic<int> lastInsertOnScreen{0};

}  // namespace

CInsertBlkDlg::CInsertBlkDlg() : m_bOnScreen(lastInsertOnScreen.load()) {}

std::string CInsertBlkDlg::BlockName() const { return StoredBlockName(m_pGraph, m_strName); }

void CInsertBlkDlg::ChooseListedName(const std::string& name) {
  m_strName = name;
  m_bFromFile = false;
}

void CInsertBlkDlg::ChooseFile(const std::string& path) {
  m_strPath = path;
  m_bFromFile = true;
  // The block is named after the file without folder or extension: "parts/door.dwg" gives "door".
  m_strName = std::filesystem::path(path).stem().string();
}

bool CInsertBlkDlg::OnOK(const std::function<Redefine()>& redefine, std::string& message) {
  message.clear();
  if (m_nColumns < kMinCount || m_nColumns > kMaxCount || m_nRows < kMinCount || m_nRows > kMaxCount) {
    message = IntegerRangeMessage(kMinCount, kMaxCount);
    return false;
  }
  const bool exists =
      m_pGraph != nullptr && !m_strName.empty() && m_pGraph->GetBlockList().FindByName(BlockName()) != nullptr;
  if (m_bFromFile) {
    if (!FileExists(m_strPath)) {
      message = "The graph file \"" + m_strPath + "\" doesn't exists!";
      return false;
    }
    if (exists) {
      // Without a callback the answer counts as Cancel, so a block is not redefined unasked.
      const Redefine answer = redefine ? redefine() : Redefine::kCancel;
      if (answer == Redefine::kCancel) return false;
      // No means the drawing's own block of that name is inserted and the file is left alone.
      if (answer == Redefine::kNo) m_bFromFile = false;
    }
  } else if (m_strName.empty()) {
    message = "The block name is empty!";
    return false;
  } else if (!exists) {
    message = "There isn't the \"" + m_strName + "\" block!";
    return false;
  }
  // The scale is not tested here, since its boxes are disabled for on-screen placement.
  if (m_bOnScreen != 0) {
    lastInsertOnScreen = 1;
    return true;
  }
  // A scale the reference cannot keep would leave it at its old one.
  if (!(std::fabs(m_dScaleX) > kInsertLeastScale) ||
      (m_bSameScale == 0 && !(std::fabs(m_dScaleY) > kInsertLeastScale))) {
    // The negated comparison also refuses a value that is not a number. Negative scales pass by
    // their size, and Y counts only when it is not tied to X.
    message = NumberAwayFromZeroMessage(kInsertLeastScale);
    return false;
  }
  lastInsertOnScreen = 0;
  return true;
}
