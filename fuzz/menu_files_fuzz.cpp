#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_setup.h"
#include "shell/command_aliases.h"
#include "shell/menu_compiled_file.h"
#include "shell/menu_text_reader.h"

namespace {

std::string ScratchPath(const char* extension) {
  return "/tmp/kovra_menu_fuzz_" + std::to_string(getpid()) + extension;
}

bool WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A compiled copy, once written, must give back what the menu file gave:
// read back it is the same model, and compiled again the same file.
void CompileAndReadBack(const FcInterface& menus) {
  const std::string compiled = ScratchPath(".mnp");
  if (!WriteCompiledMenu(menus, compiled)) return;
  const std::string first = ReadBytes(compiled);
  FcInterface again;
  if (!ReadCompiledMenu(again, compiled).empty() || !again.SameContent(menus)) __builtin_trap();
  if (!WriteCompiledMenu(again, compiled) || ReadBytes(compiled) != first) __builtin_trap();
}

}  // namespace

// Reads the bytes as each file of the program's interface a user may edit
// or replace: a menu file, its compiled copy and the command aliases; and
// runs them as a macro.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FcInterface menus;
  ReadMenuText(menus, text, "fuzz.mnu");
  CompileAndReadBack(menus);

  const std::string path = ScratchPath(".txt");
  if (!WriteBytes(path, text)) return 0;
  FcInterface compiled;
  ReadCompiledMenu(compiled, path);
  AliasTable aliases;
  LoadAliasFile(aliases, path);
  CommandQueue queue;
  SplitMacro(text, queue);
  for (const AliasEntry& entry : aliases.entries) ExpandAlias(entry.alias, aliases, queue);
  return 0;
}
