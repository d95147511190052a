/*
 * Reduces a macro to the one command it starts, and can run that command while no drawing window
 * is open.
 */
#include "shell/menu_macro.h"

#include "shell/command_aliases.h"
#include "shell/command_registry.h"

std::string_view WithoutTransparentMark(std::string_view name) {
  const std::size_t start = name.find_first_not_of('\'');
  return start == std::string_view::npos ? name : name.substr(start);
}

std::string MacroCommandName(std::string_view macro) {
  CommandQueue queue;
  SplitMacro(macro, queue);
  while (!queue.empty() && queue.front() == "^C") queue.pop_front();
  // A macro of cancels alone has to leave here, because front() on an empty queue is undefined.
  if (queue.empty()) return {};
  const std::string name(WithoutTransparentMark(queue.front()));
  CommandQueue expanded;
  ExpandAlias(name, ProgramAliases(), expanded);
  return expanded.empty() ? std::string() : expanded.front();
}

int RunMacroWithoutDrawing(std::string_view macro) {
  const std::string name = MacroCommandName(macro);
  if (name.empty()) return kCommandNotHandled;
  return RunApplicationCommand(name);
}
