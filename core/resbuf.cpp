/*
 * Builds, copies and frees singly linked lists of value nodes, in which a node's code decides the
 * field that holds its value. BuildResBufList creates each node and lets TakeValue look up the
 * code's kind to read the matching argument; CopyResBufList needs no lookup, as it copies the
 * fields whatever the code. A node owns its text buffer but not the node after it, so a whole list
 * has to go through FreeResBufList. When an allocation fails, both list builders free what they
 * have so far and return null.
 */
#include "core/resbuf.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kSmallestTextBuffer = 24;

enum class ResBufValue { kNone, kReal, kPoint, kShort, kLong, kHandle, kString };

bool InRange(int code, int low, int high) { return code >= low && code <= high; }

// Handle codes are tested first: group 5 is a handle although it lies in
// the string range.
ResBufValue GroupValueKind(int code) {
  if (code == 5 || code == 105 || code == 1005) {
    return ResBufValue::kHandle;
  }
  if (InRange(code, 0, 9) || code == 100 || code == 102 || InRange(code, 300, 369) ||
      InRange(code, 390, 399) || InRange(code, 410, 419) || InRange(code, 999, 1009)) {
    return ResBufValue::kString;
  }
  if (InRange(code, 10, 18) || InRange(code, 110, 118) || InRange(code, 210, 238) ||
      InRange(code, 1010, 1013)) {
    return ResBufValue::kPoint;
  }
  if (InRange(code, 40, 59) || InRange(code, 1040, 1042)) {
    return ResBufValue::kReal;
  }
  if (InRange(code, 60, 79) || InRange(code, 280, 289) || InRange(code, 380, 389) ||
      InRange(code, 400, 409) || code == 1070) {
    return ResBufValue::kShort;
  }
  if (InRange(code, 80, 99) || code == 1071) {
    return ResBufValue::kLong;
  }
  return ResBufValue::kNone;
}

// Which value field a code uses.
ResBufValue ResBufValueKind(int type) {
  // The named codes are settled before the group ranges are tried; other codes between the two
  // bounds below carry no value.
  switch (type) {
    case kResTypeReal:
    case kResTypeAngle:
    case kResTypeReal2:
      return ResBufValue::kReal;
    case kResTypePoint2d:
      return ResBufValue::kPoint;
    case kResTypeShort:
      return ResBufValue::kShort;
    case kResTypeLong:
      return ResBufValue::kLong;
    case kResTypeString:
    case kResTypeGroup0String:
      return ResBufValue::kString;
    default:
      break;
  }
  if (InRange(type, kResTypeReal, kResTypeGroup0String)) {
    return ResBufValue::kNone;
  }
  return GroupValueKind(type);
}

// Takes from the argument list the value that the node's code calls for.
bool TakeValue(FcResBuf& node, int code, va_list& args) {
  // The kind also fixes the type taken off the argument list, so the caller must pass exactly that
  // type: a wrong one is undefined behaviour and puts every later read out of step.
  switch (ResBufValueKind(code)) {
    case ResBufValue::kReal:
      node.realValue = va_arg(args, double);
      return true;
    case ResBufValue::kPoint:
      node.x = va_arg(args, double);
      node.y = va_arg(args, double);
      return true;
    case ResBufValue::kShort:
      // A short arrives promoted to int and is cut to 16 bits: 70000 would be stored as 4464.
      node.intValue = static_cast<std::int16_t>(va_arg(args, int));
      return true;
    case ResBufValue::kLong:
      node.intValue = va_arg(args, int);
      return true;
    case ResBufValue::kHandle:
      // The caller has to pass a 64-bit unsigned value here; a plain int literal does not match.
      node.handle = va_arg(args, std::uint64_t);
      return true;
    case ResBufValue::kString:
      return node.SetString(va_arg(args, const char*));
    case ResBufValue::kNone:
      // Nothing is read, so the next argument is taken as the next code.
      return true;
  }
  return true;
}

}  // namespace

FcResBuf::~FcResBuf() {
  // The next node is only let go, not deleted; deleting one node leaves the rest of its list
  // alive.
  next = nullptr;
  type = 0;
  delete[] text;
  text = nullptr;
  textCapacity_ = 0;
}

bool FcResBuf::SetString(const char* value) {
  return SetString(value != nullptr ? std::string_view(value) : std::string_view());
}

bool FcResBuf::SetString(std::string_view value) {
  if (value.empty()) {
    // An empty value keeps the buffer for later use, and a node that never had one stays with a
    // null text, so readers must expect null as well as "".
    if (text != nullptr) {
      text[0] = '\0';
    }
    return true;
  }
  // The size counts the closing zero byte, as does the capacity it is compared with.
  const std::size_t size = value.size() + 1;
  if (text != nullptr && size <= textCapacity_) {
    // The value may be a part of the text itself.
    std::memmove(text, value.data(), value.size());
    text[value.size()] = '\0';
    return true;
  }
  // The old buffer goes before the new one is requested, so after a failure the node has no text
  // and a capacity of 0, which a later call can start from.
  delete[] text;
  text = nullptr;
  textCapacity_ = 0;
  // No allocation is smaller than a few words, so a short text takes room
  // for the short texts that follow it in a reader's work node.
  const std::size_t capacity = std::max(size, kSmallestTextBuffer);
  // A text of 5 characters needs 6 bytes but gets 24, so later texts of up to 23 characters reuse
  // the buffer.
  text = new (std::nothrow) char[capacity];
  if (text == nullptr) {
    return false;
  }
  std::memcpy(text, value.data(), value.size());
  text[value.size()] = '\0';
  // A buffer beyond the field's range is merely never reused in full.
  textCapacity_ = static_cast<std::uint32_t>(
      std::min<std::size_t>(capacity, std::numeric_limits<std::uint32_t>::max()));
  return true;
}

FcResBuf* NewResBuf(int code) {
  FcResBuf* node = new (std::nothrow) FcResBuf;
  if (node == nullptr) {
    return nullptr;
  }
  // Code 0 ends the argument list of BuildResBufList, so a string of group 0 is asked for by its
  // own code and stored as type 0 here.
  node->type = static_cast<std::int16_t>(code == kResTypeGroup0String ? 0 : code);
  return node;
}

// Takes pairs of code and value up to a code of 0: (40, 2.5, 70, 3, 0) gives a real node and then
// a short node. A code without a value is followed directly by the next code. The caller owns the
// list; a first code of 0 gives null.
FcResBuf* BuildResBufList(int code, ...) {
  va_list args;
  va_start(args, code);
  FcResBuf* head = nullptr;
  // Points at the link to fill next, first head and then each node's own, so the first node needs
  // no special case.
  FcResBuf** tail = &head;
  while (code != 0) {
    FcResBuf* node = NewResBuf(code);
    if (node == nullptr) {
      FreeResBufList(head);
      // Leaves the loop instead of returning, so that va_end still runs.
      head = nullptr;
      break;
    }
    *tail = node;
    tail = &node->next;
    // The node is already linked, so freeing from head takes it along when its text finds no
    // memory. The original code is passed because the node's type may have become 0.
    if (!TakeValue(*node, code, args)) {
      FreeResBufList(head);
      head = nullptr;
      break;
    }
    code = va_arg(args, int);
  }
  va_end(args);
  return head;
}

FcResBuf* CopyResBufList(const FcResBuf* list) {
  FcResBuf* head = nullptr;
  FcResBuf** tail = &head;
  for (const FcResBuf* from = list; from != nullptr; from = from->next) {
    FcResBuf* node = NewResBuf(0);
    if (node == nullptr) {
      FreeResBufList(head);
      return nullptr;
    }
    *tail = node;
    tail = &node->next;
    node->type = from->type;
    node->realValue = from->realValue;
    node->x = from->x;
    node->y = from->y;
    node->z = from->z;
    node->intValue = from->intValue;
    node->handle = from->handle;
    // The text is duplicated, so the copy and its source can be changed and freed independently.
    if (!node->SetString(from->text)) {
      FreeResBufList(head);
      return nullptr;
    }
  }
  return head;
}

int FreeResBufList(FcResBuf* list) {
  while (list != nullptr) {
    // The link is read before the delete, which ends the node's life; a null list skips the loop.
    FcResBuf* next = list->next;
    delete list;
    list = next;
  }
  return kStatusDone;
}
