/*
 * Holds the state of the block definition dialog between its runs. The base point is copied into
 * the X and Y boxes on opening and copied back by a pick button or an accepted OK. The mode lives
 * in one atomic, read when a dialog is constructed and written only by an accepted OK.
 */
#include "commands/dialogs/block_def_dlg.h"

#include <atomic>

#include "commands/dialogs/table_lists.h"
#include "database/block.h"
#include "database/graph.h"

namespace {

// Program-wide: the next Block offers what the user chose last, in any drawing.
std::atomic<int> lastBlockMode{CBlkDefDlg::kConvertIntoBlock};

}  // namespace

CBlkDefDlg::CBlkDefDlg() : m_nMode(lastBlockMode.load()) {}

void CBlkDefDlg::OnInitDialog() {
  m_dBaseX = m_ptBase.x;
  m_dBaseY = m_ptBase.y;
}

void CBlkDefDlg::OnPick() { m_ptBase = {m_dBaseX, m_dBaseY}; }

std::string CBlkDefDlg::CountText() const {
  if (m_nSelected < 1) return "No selected object!";
  return "Selected objects: " + std::to_string(m_nSelected);
}

std::string CBlkDefDlg::BlockName() const { return StoredBlockName(m_pGraph, m_strName); }

namespace {

// The first failing check gives the message. The lookup uses BlockName() rather than the typed
// text because the drawing keeps names in that form; without a graph the duplicate check is
// skipped.
std::string Refusal(const CBlkDefDlg& dialog) {
  if (dialog.m_strName.empty()) return "The block name can't be NULL!\nPlease input the block name!";
  if (dialog.m_pGraph != nullptr && dialog.m_pGraph->GetBlockList().FindByName(dialog.BlockName()) != nullptr) {
    return "There aleady is the same block name in the drawing!\nPlease enter the new block name!";
  }
  if (dialog.m_nSelected == 0) return "Please select object first!";
  return {};
}

}  // namespace

bool CBlkDefDlg::OnOK(std::string& message) {
  message = Refusal(*this);
  if (!message.empty()) return false;
  m_ptBase = {m_dBaseX, m_dBaseY};
  lastBlockMode = m_nMode;
  return true;
}
