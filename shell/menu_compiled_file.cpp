/*
 * Stores a menu set as a compact binary file and loads it back. Writer and reader go through the
 * same fields in the same order with no tags between them, so a change to one side needs the same
 * change on the other. Numbers are little-endian, texts end in a NUL, and lists are preceded by
 * their count. Command ids are not stored and have to be assigned again after loading. Writing
 * first runs the finished bytes through the reader, so both directions obey the same limits.
 */
#include "shell/menu_compiled_file.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/replacing_file.h"
#include "shell/menu_text_reader.h"

namespace {

class CompiledWriter {
 public:
  // Lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00. The unsigned copy
  // keeps the shifts well defined for negative values.
  void Int(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>((bits >> shift) & 0xFF);
  }
  void Word(std::uint16_t value) {
    bytes_ += static_cast<char>(value & 0xFF);
    bytes_ += static_cast<char>(value >> 8);
  }
  void Byte(bool value) { bytes_ += static_cast<char>(value ? 1 : 0); }
  void String(const std::string& text) {
    // A NUL inside would end the string early and shift every later field.
    bytes_.append(text.c_str(), std::strlen(text.c_str()));
    bytes_ += '\0';
  }
  void Count(std::size_t count) { Int(static_cast<std::int32_t>(count)); }

  void Item(const FcMenuItem& item) {
    Int(static_cast<std::int32_t>(item.kind));
    // Separators and recent-files slots consist of their kind alone, four bytes in all. The reader
    // relies on this when it bounds a child count.
    if (item.kind != MenuItemKind::kCommand && item.kind != MenuItemKind::kPopup) return;
    String(item.id_name);
    String(item.popup_name);
    String(item.label);
    if (item.kind == MenuItemKind::kCommand) {
      String(item.macro);
      return;
    }
    // Children follow their parent depth first, each with its whole subtree, so the count is
    // enough to rebuild the nesting.
    Count(item.children.size());
    for (const auto& child : item.children) Item(*child);
  }

  void ToolBar(const FcToolItem& toolbar) {
    String(toolbar.id_name);
    String(toolbar.title);
    String(toolbar.section_name);
    Int(toolbar.dock);
    Int(toolbar.x);
    Int(toolbar.y);
    Byte(toolbar.shown);
    Int(toolbar.rows);
    Count(toolbar.buttons.size());
    for (const FcToolBtn& button : toolbar.buttons) {
      Int(static_cast<std::int32_t>(button.kind));
      // A separator ends after its kind, and the reader skips the text fields for it in the same
      // way.
      if (button.kind != ToolButtonKind::kButton) continue;
      String(button.id_name);
      String(button.label);
      String(button.small_bitmap);
      String(button.large_bitmap);
      String(button.macro);
    }
  }

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Every read is checked against the bytes left; the first refusal stops
// the reading and is kept as the message.
class CompiledReader {
 public:
  CompiledReader(std::string_view bytes, const std::string& path) : bytes_(bytes), path_(path) {}

  // Returns false so that a check can report and leave in one statement. Keeping the first message
  // preserves the innermost reason and its byte offset while the callers unwind.
  bool Fail(std::string_view reason) {
    if (message_.empty()) message_ = path_ + ", byte " + std::to_string(at_) + ": " + std::string(reason);
    return false;
  }
  const std::string& message() const { return message_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

  bool Int(std::int32_t* value) {
    // The subtraction cannot wrap, since the position never passes the end. Comparing the
    // remainder also avoids adding to the position before the check.
    if (bytes_.size() - at_ < 4) return Fail("the file ends inside a number");
    std::uint32_t bits = 0;
    // Going through unsigned char matters where char is signed: a byte 0x80 would otherwise extend
    // to 0xFFFFFF80 and set the higher bytes too.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += 4;
    *value = static_cast<std::int32_t>(bits);
    return true;
  }
  bool Word(std::uint16_t* value) {
    if (bytes_.size() - at_ < 2) return Fail("the file ends inside a key code");
    *value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                        static_cast<unsigned char>(bytes_[at_ + 1]) << 8);
    at_ += 2;
    return true;
  }
  bool Byte(bool* value) {
    if (bytes_.size() - at_ < 1) return Fail("the file ends inside a flag");
    *value = bytes_[at_++] != 0;
    return true;
  }
  // The limit counts the characters without the closing NUL. On a refusal the position stays at
  // the start of the text, so the message points there.
  bool String(std::string* text, std::size_t limit, bool required) {
    std::size_t end = bytes_.find('\0', at_);
    if (end == std::string_view::npos) return Fail("the file ends inside a text");
    if (end - at_ > limit) return Fail("a text is longer than its field");
    if (required && end == at_) return Fail("a name or text is empty");
    text->assign(bytes_.substr(at_, end - at_));
    at_ = end + 1;
    return true;
  }
  // A count no larger than the records of smallest_record bytes that fit in
  // what is left, so a forged count cannot make the reader allocate.
  bool Count(std::int32_t* count, std::size_t smallest_record) {
    if (!Int(count)) return false;
    // Dividing the remainder avoids the overflow that multiplying the count could cause. With 40
    // bytes left and records of at least 4 bytes, 10 is accepted and 11 refused. The negative test
    // must come first, before the cast turns the value into a huge one.
    if (*count < 0 || static_cast<std::size_t>(*count) > (bytes_.size() - at_) / smallest_record)
      return Fail("a count is larger than the file holds");
    return true;
  }

  // The root is read at depth 0 and each level adds one. A popup at kMaxMenuDepth is refused
  // before its children are read, which bounds the recursion whatever the file contains.
  bool Item(FcMenuItem& item, int depth) {
    std::int32_t kind = 0;
    if (!Int(&kind)) return false;
    if (kind < 0 || kind > 3) return Fail("unknown menu item kind");
    item.kind = static_cast<MenuItemKind>(kind);
    if (item.kind != MenuItemKind::kCommand && item.kind != MenuItemKind::kPopup) return true;
    if (!String(&item.id_name, kMaxMenuName, false) || !String(&item.popup_name, kMaxMenuName, false) ||
        !String(&item.label, kMaxMenuLabel, false))
      return false;
    if (item.kind == MenuItemKind::kCommand) return String(&item.macro, kMaxMenuMacro, false);
    if (depth >= kMaxMenuDepth) return Fail("submenus nest too deep");
    std::int32_t count = 0;
    // Four bytes is the smallest item, a separator with just its kind.
    if (!Count(&count, 4)) return false;
    for (std::int32_t i = 0; i < count; ++i)
      if (!Item(item.AddChild(), depth + 1)) return false;
    item.kind = MenuItemKind::kPopup;
    return true;
  }

  bool ToolBar(FcToolItem& toolbar) {
    std::int32_t count = 0;
    if (!String(&toolbar.id_name, kMaxMenuName, true) || !String(&toolbar.title, kMaxMenuLabel, true) ||
        !String(&toolbar.section_name, kMaxMenuName, true) || !Int(&toolbar.dock) || !Int(&toolbar.x) ||
        !Int(&toolbar.y) || !Byte(&toolbar.shown) || !Int(&toolbar.rows) || !Count(&count, 4))
      return false;
    for (std::int32_t i = 0; i < count; ++i) {
      FcToolBtn& button = toolbar.buttons.emplace_back();
      std::int32_t kind = 0;
      if (!Int(&kind)) return false;
      // Kinds are compared as plain integers before one is stored, so the button never holds a
      // value outside the two accepted ones.
      if (kind == static_cast<std::int32_t>(ToolButtonKind::kSeparator)) {
        button.kind = ToolButtonKind::kSeparator;
        continue;
      }
      if (kind != static_cast<std::int32_t>(ToolButtonKind::kButton)) return Fail("unknown button kind");
      if (!String(&button.id_name, kMaxMenuName, true) || !String(&button.label, kMaxButtonText, false) ||
          !String(&button.small_bitmap, kMaxButtonText, true) || !String(&button.large_bitmap, kMaxButtonText, false) ||
          !String(&button.macro, kMaxMenuMacro, false))
        return false;
    }
    return true;
  }

  // Appends to the lists of menus, so the caller passes an empty object. After a failure it holds
  // whatever was read up to that point.
  bool Read(FcInterface& menus) {
    std::string magic;
    if (!String(&magic, 64, true) || magic != kCompiledMenuMagic) return Fail("not a compiled menu file");
    if (!String(&menus.group_name, kMaxMenuName, false) || !Item(menus.root, 0)) return false;
    std::int32_t count = 0;
    if (!Count(&count, 1)) return false;
    for (std::int32_t i = 0; i < count; ++i)
      if (!ToolBar(menus.toolbars.emplace_back())) return false;
    // Both texts of a help string are required, so each takes at least one character and its NUL,
    // four bytes together.
    if (!Count(&count, 4)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      FcHelpStr& help = menus.help_strings.emplace_back();
      if (!String(&help.id_name, kMaxMenuName, true) || !String(&help.text, kMaxMenuMacro, true)) return false;
    }
    // Two flags, a two-byte key and the macro's NUL make five bytes, a lower bound for one
    // accelerator.
    if (!Count(&count, 5)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      FcAccelerator& accelerator = menus.accelerators.emplace_back();
      if (!Byte(&accelerator.control) || !Byte(&accelerator.shift) || !Word(&accelerator.key) ||
          !String(&accelerator.macro, kMaxMenuMacro, true))
        return false;
    }
    // Leftover bytes count as an error, because they mean that the file and this layout disagree.
    return AtEnd() || Fail("bytes follow the last accelerator");
  }

 private:
  std::string_view bytes_;
  // A reference, like the view above it: the path and the bytes must both outlive the reader.
  const std::string& path_;
  std::size_t at_ = 0;
  std::string message_;
};

}  // namespace

bool WriteCompiledMenu(const FcInterface& menus, const std::string& path) {
  CompiledWriter writer;
  writer.String(kCompiledMenuMagic);
  writer.String(menus.group_name);
  writer.Item(menus.root);
  writer.Count(menus.toolbars.size());
  for (const FcToolItem& toolbar : menus.toolbars) writer.ToolBar(toolbar);
  writer.Count(menus.help_strings.size());
  for (const FcHelpStr& help : menus.help_strings) {
    writer.String(help.id_name);
    writer.String(help.text);
  }
  writer.Count(menus.accelerators.size());
  for (const FcAccelerator& accelerator : menus.accelerators) {
    writer.Byte(accelerator.control);
    writer.Byte(accelerator.shift);
    writer.Word(accelerator.key);
    writer.String(accelerator.macro);
  }
  // The text form lets through a few things the compiled form refuses (a
  // toolbar without a title, say): such a copy would fail at every start
  // and say so, so the text is read each time instead.
  FcInterface check;
  // The trial result is thrown away. Refusing here, before the file is opened, leaves a compiled
  // file already at that path as it was.
  if (writer.bytes().size() > kMaxMenuFileSize || !CompiledReader(writer.bytes(), path).Read(check)) return false;
  FcReplacingFile file;
  if (!file.Open(path)) return false;
  file.Write(writer.bytes());
  return file.Commit();
}

std::string ReadCompiledMenu(FcInterface& menus, const std::string& path) {
  std::error_code error;
  // The overload with an error code reports a missing file without throwing. The size is
  // meaningless when the error is set, so the error is tested first and the limit next, before a
  // buffer of that size is allocated.
  std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return path + ": the compiled menu file cannot be opened";
  if (size > kMaxMenuFileSize) return path + ": the compiled menu file is larger than 16 MB";
  std::ifstream file(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!file || !file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return path + ": the compiled menu file cannot be read";
  CompiledReader reader(bytes, path);
  if (!reader.Read(menus)) return reader.message();
  // Set only after a complete read, so a failed load does not mark the menus as coming from this
  // file.
  menus.path = path;
  menus.loaded_from_compiled = true;
  return {};
}
