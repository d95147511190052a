/*
 * Edits a selection condition made of four lists: object types, layers, line types and colours.
 * The dialog works on its own copy, m_filter, taken from the caller's filter in OnInitDialog and
 * written back in OnOK, so cancelling leaves the caller's filter as it was. Named conditions are
 * kept in the dialog settings, and m_nCondition is the index of the one that m_filter was last
 * loaded from or saved to, or -1 once an edit here breaks that tie. The add dialog puts entries
 * straight into the filter it is given. The install function at the end hooks the dialog into
 * object selection.
 */
#include "commands/dialogs/select_condition_dlg.h"

#include <QSettings>
#include <algorithm>
#include <memory>
#include <utility>

#include "commands/dialogs/dialog_settings.h"
#include "commands/dialogs/dialog_text.h"
#include "commands/dialogs/table_lists.h"
#include "core/value_format.h"
#include "shell/select_objects.h"

namespace {

constexpr const char* kConditionsKey = "SelectConditions";
// Longer names are not listed, so a condition saved under one could never
// be chosen or removed again.
constexpr qsizetype kMaxConditionName = 512;

const char* const kObjectTypes[] = {"Line",   "Point",  "Circle", "Shape",     "Ellipse", "Spline",
                                    "Text",   "Arc",    "Trace",  "Solid",     "Insert",  "Attdef",
                                    "Attrib", "Dimension", "Ray", "Xline",     "Mtext",   "Leader",
                                    "Tolerance", "Polyline", "Hatch", "Image"};

// The condition with the rows of one tab kept where keep says so, the
// other three lists whole.
FcEntSelectFilter WithTab(const FcEntSelectFilter& filter, int tab, const std::vector<bool>& keep) {
  // The filter is rebuilt from nothing, not edited in place. In the chosen tab an entry without a
  // true flag is dropped, so flags of true, false, true keep entries 0 and 2, and an empty keep
  // drops the whole tab.
  FcEntSelectFilter result;
  const auto copy = [&](int which, const auto& list, auto add) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (which != tab || (i < keep.size() && keep[i])) add(list[i]);
  };
  copy(CSelectConditionDlg::kTypes, filter.GetTypes(), [&](const std::string& n) { result.AddType(n); });
  copy(CSelectConditionDlg::kLayers, filter.GetLayers(), [&](const std::string& n) { result.AddLayer(n); });
  copy(CSelectConditionDlg::kLinetypes, filter.GetLinetypes(), [&](const std::string& n) { result.AddLinetype(n); });
  copy(CSelectConditionDlg::kColors, filter.GetColors(), [&](std::int16_t c) { result.AddColor(c); });
  return result;
}

// Must name the same list for a tab as WithTab and TabRows do, since the row numbers of one are
// used on the others.
std::size_t TabSize(const FcEntSelectFilter& filter, int tab) {
  switch (tab) {
    case CSelectConditionDlg::kTypes:
      return filter.GetTypes().size();
    case CSelectConditionDlg::kLayers:
      return filter.GetLayers().size();
    case CSelectConditionDlg::kLinetypes:
      return filter.GetLinetypes().size();
    default:
      return filter.GetColors().size();
  }
}

}  // namespace

void CSelectConditionDlg::ReadConditionNames() {
  m_conditions.clear();
  // The names are about to be replaced, so an index into the old list would point at the wrong
  // one.
  m_nCondition = -1;
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  store->beginGroup(QString::fromLatin1(kConditionsKey));
  // Each saved condition is a group of its own under the key, so the group names are the condition
  // names.
  for (const QString& name : store->childGroups())
    if (!name.isEmpty() && name.size() <= kMaxConditionName) m_conditions.push_back(name.toStdString());
  store->endGroup();
  m_conditions = SortedNoCase(std::move(m_conditions));
}

void CSelectConditionDlg::OnInitDialog() {
  if (m_pFilter != nullptr) m_filter.CopyFrom(*m_pFilter);
  m_nTab = kTypes;
  ReadConditionNames();
}

namespace {

// The condition keeps layer and linetype names as the drawing does.
std::vector<std::string> ShownNames(const FcGraph* graph, std::vector<std::string> names) {
  for (std::string& name : names) name = DialogText(graph, name);
  return names;
}

}  // namespace

std::vector<std::string> CSelectConditionDlg::TabRows() const {
  switch (m_nTab) {
    case kTypes:
      return m_filter.GetTypes();
    case kLayers:
      return ShownNames(m_pGraph, m_filter.GetLayers());
    case kLinetypes:
      return ShownNames(m_pGraph, m_filter.GetLinetypes());
    default: {
      std::vector<std::string> rows;
      for (std::int16_t color : m_filter.GetColors()) rows.push_back(ColorIndexToText(color));
      return rows;
    }
  }
}

// One entry in one of the four lists is enough.
bool CSelectConditionDlg::CanSave() const {
  return !m_filter.GetTypes().empty() || !m_filter.GetLayers().empty() || !m_filter.GetLinetypes().empty() ||
         !m_filter.GetColors().empty();
}

bool CSelectConditionDlg::AddColor(int color) {
  // The range is checked before the cast to 16 bits, which would otherwise turn 65537 into 1. The
  // chosen condition is let go only when the filter took the colour.
  if (color < 0 || color > 256 || !m_filter.AddColor(static_cast<std::int16_t>(color))) return false;
  m_nCondition = -1;
  return true;
}

void CSelectConditionDlg::DeleteRows(std::vector<int> rows) {
  if (rows.empty()) return;
  m_nCondition = -1;
  // All rows are marked first and dropped in one pass, so no deletion shifts the numbers of the
  // rows after it. Repeated and out-of-range rows do no harm: rows 1, 1 and 9 of a list of four
  // remove just row 1.
  std::vector<bool> keep(TabSize(m_filter, m_nTab), true);
  for (int row : rows)
    if (row >= 0 && row < static_cast<int>(keep.size())) keep[static_cast<std::size_t>(row)] = false;
  m_filter = WithTab(m_filter, m_nTab, keep);
}

void CSelectConditionDlg::ClearTab() {
  // With no flags given, each row of the current tab is dropped and the other three lists stay.
  m_filter = WithTab(m_filter, m_nTab, {});
  m_nCondition = -1;
}

void CSelectConditionDlg::ChooseCondition(int index) {
  // An index outside the list means no condition is chosen; the filter keeps its present entries.
  if (index < 0 || index >= static_cast<int>(m_conditions.size())) {
    m_nCondition = -1;
    return;
  }
  m_nCondition = index;
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  m_filter.LoadFromRegistry(*store, m_conditions[index]);
}

// Removes the saved condition only; the entries in m_filter stay as they are. The name must be
// taken from the list before ReadConditionNames refills it and resets m_nCondition.
void CSelectConditionDlg::RemoveCondition() {
  if (m_nCondition < 0) return;
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  store->beginGroup(QString::fromLatin1(kConditionsKey));
  store->remove(QString::fromStdString(m_conditions[m_nCondition]));
  store->endGroup();
  // Writes the removal out before the names are read again through a newly opened store.
  store->sync();
  ReadConditionNames();
}

// Names with a slash are refused because QSettings takes a slash as a step into a subgroup, so the
// condition would not be listed under its full name. When kAskOverwrite comes back nothing has
// been written, and the caller is to call again with overwrite set once the user agrees.
CSelectConditionDlg::SaveResult CSelectConditionDlg::SaveCondition(const std::string& name, bool overwrite) {
  // An empty name would address the key that holds every saved condition.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
      QString::fromStdString(name).size() > kMaxConditionName)
    return SaveResult::kRefused;
  const int existing = FindListEntry(m_conditions, name);
  if (existing >= 0 && !overwrite) return SaveResult::kAskOverwrite;
  // An overwritten condition keeps the spelling it is listed under, so that the existing group is
  // written and not a second one beside it.
  const std::string stored = existing >= 0 ? m_conditions[existing] : name;
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  const bool saved = m_filter.SaveToRegistry(*store, stored);
  if (!saved) return SaveResult::kFailed;
  if (existing < 0) {
    m_conditions.push_back(stored);
    m_conditions = SortedNoCase(std::move(m_conditions));
  }
  // Sorting may have moved the entry, so its index is looked up afresh.
  m_nCondition = FindListEntry(m_conditions, stored);
  return SaveResult::kSaved;
}

void CSelectConditionDlg::OnOK() {
  if (m_pFilter != nullptr) m_pFilter->CopyFrom(m_filter);
}

// OnOK calls this again to turn row numbers into values, so the order here must be the order the
// list was filled in. Without a graph only the object types can be offered.
std::vector<std::string> CAddConditionDlg::AvailableValues() const {
  if (m_nKind == 0) return {std::begin(kObjectTypes), std::end(kObjectTypes)};
  if (m_pGraph == nullptr) return {};
  return m_nKind == 1 ? SortedLayerNames(*m_pGraph) : LinetypeNames(*m_pGraph);
}

bool CAddConditionDlg::OnOK(const std::vector<int>& chosen) {
  if (m_pFilter == nullptr) return false;
  const std::vector<std::string> values = AvailableValues();
  bool added = false;
  // The chosen rows are taken from last to first, and those outside the list are skipped.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(values.size())) continue;
    // Layer and line type names are listed as dialog text and go back to the drawing's form before
    // they enter the filter; object types are fixed words and need no conversion.
    const std::string value = m_nKind == 0 ? values[*it] : DrawingText(m_pGraph, values[*it]);
    const bool went = m_nKind == 0 ? m_pFilter->AddType(value)
                      : m_nKind == 1 ? m_pFilter->AddLayer(value)
                                     : m_pFilter->AddLinetype(value);
    // The add has already run by this point, so one success does not keep later values from being
    // added. The result is true when at least one value went in.
    added = added || went;
  }
  return added;
}

// Must run before the editor is needed. The dialog holds plain pointers to the caller's filter and
// graph, which is sound because it lives only for the duration of the call.
void InstallSelectConditionDialog() {
  SetSelectConditionEditor([](FcEntSelectFilter& filter, FcGraph& graph) {
    CSelectConditionDlg dialog;
    dialog.m_pFilter = &filter;
    dialog.m_pGraph = &graph;
    return RunModalDialog(dialog) == CModalDialog::kOk;
  });
}
