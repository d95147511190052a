#include "database/extended_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/code_pages.h"
#include "core/hex_bytes.h"
#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/shown_text.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"

namespace {

bool IsKeptDxfCode(int code) {
  return code == 1000 || code == 1002 || code == 1003 || code == 1004 || code == 1005 ||
         (code >= 1010 && code <= 1013) || (code >= 1040 && code <= 1042) || code == 1070 || code == 1071;
}

FcResBuf* CopyItem(const FcResBuf& group) {
  FcResBuf* item = NewResBuf(group.type);
  if (item == nullptr) return nullptr;
  item->realValue = group.realValue;
  item->x = group.x;
  item->y = group.y;
  item->z = group.z;
  item->intValue = group.intValue;
  item->handle = group.handle;
  if (group.text != nullptr && !item->SetString(group.text)) {
    FreeResBufList(item);
    return nullptr;
  }
  return item;
}

// The value fields a group read leaves alone must not carry over from the
// group before (a point without z, for one).
void ClearValues(FcResBuf& group) {
  group.realValue = group.x = group.y = group.z = 0.0;
  group.intValue = 0;
  group.handle = 0;
  if (group.text != nullptr) group.text[0] = '\0';
}

// An ASCII DXF file may hold a chunk longer than the other forms' one-byte
// length takes: it is kept as several chunks of whole bytes rather than cut
// when written.
bool AppendChunkItems(std::string_view hex, FcResBuf**& tail) {
  constexpr std::size_t kPiece = 2 * kMaxChunkBytes;
  do {
    FcResBuf* item = NewResBuf(1004);
    if (item == nullptr || !item->SetString(std::string(hex.substr(0, kPiece)).c_str())) {
      FreeResBufList(item);
      return false;
    }
    *tail = item;
    tail = &item->next;
    hex.remove_prefix(std::min(kPiece, hex.size()));
  } while (!hex.empty());
  return true;
}

// A reader numbers the applications it has to add once the whole file is
// read: the table that names them may come later and bring their handles.
FcAppID* FindOrRegisterApp(FcGraph& graph, std::string_view name, bool reading) {
  if (FcAppID* found = graph.GetAppIdList().FindByName(name)) return found;
  return reading ? graph.AddAppIdWhileReading(name) : graph.AddAppId(name);
}

// The application that extended data read from DXF names: by what a name
// field keeps of the name, as the table's record keeps it, and by the name
// the table gave a record that the file spelt so when it named two apart
// only by case.
std::string_view ApplicationAsSpelt(FcFiler& filer, std::string_view name) {
  return filer.NameOfRecordAsSpelt("APPID", filer.NameFieldOf(name));
}

const FcLayerList* LayersOf(const FcFiler& filer) {
  return filer.GetGraph() != nullptr ? &filer.GetGraph()->GetLayerList() : nullptr;
}

// A layer item read from DWG before its layer (in the extended data of a
// layer record) holds only the handle; the name is found when it is
// written.
const char* LayerName(const FcResBuf& item, const FcLayerList* layers) {
  if (item.text != nullptr && item.text[0] != '\0') return item.text;
  const FcLayer* layer = layers != nullptr && item.handle != 0 ? layers->FindByHandle(item.handle) : nullptr;
  return layer != nullptr ? layer->GetName().c_str() : "";
}

// A text item holds at most this many bytes in the DWG packing, whose
// length is one byte.
constexpr std::size_t kMaxPackedText = 255;

// A block's size is a signed 16-bit count: a larger block would give a
// negative size and make the whole record unreadable.
constexpr std::size_t kMaxPackedBlock = 32767;

// The packing keeps a text's first whole characters that fit its length
// byte: the user is told of a longer one.
void TellCutText(FcFilerDwg& filer, const char* text) {
  const std::string_view whole = text != nullptr ? text : "";
  if (whole.size() <= kMaxPackedText) return;
  const std::size_t kept = WholeCharactersLength(whole, kMaxPackedText, filer.TextCodePage());
  filer.NoteCut("A text in the extended data of " + filer.OpenRecordName() + " is " + std::to_string(whole.size()) +
                    " bytes long, more than a DWG file holds: its first " + std::to_string(kept) +
                    " bytes were saved.",
                ShownStart(filer.GetGraph(), whole));
}

// Builds the packed form of a block's items: byte-aligned fields, multi-byte
// values least significant byte first, like every raw value of the format.
class XdataPacker {
 public:
  // The DWG number of the code page the texts are written under, and the
  // page itself, at whose whole characters a long text is cut.
  XdataPacker(std::uint16_t codePage, int textCodePage, const FcLayerList* layers)
      : codePage_(codePage), textCodePage_(textCodePage), layers_(layers) {}

  void Add(const FcResBuf& item) {
    itemStarts_.push_back(bytes_.size());
    const int code = item.type;
    Byte(static_cast<std::uint8_t>((code - 1000) & 0xFF));
    switch (code) {
      case 1000: {
        const std::string_view text = item.text != nullptr ? item.text : "";
        const std::size_t length = WholeCharactersLength(text, kMaxPackedText, textCodePage_);
        Byte(static_cast<std::uint8_t>(length));
        Byte(static_cast<std::uint8_t>(codePage_ >> 8));
        Byte(static_cast<std::uint8_t>(codePage_ & 0xFF));
        for (std::size_t i = 0; i < length; ++i) Byte(static_cast<std::uint8_t>(text[i]));
        break;
      }
      case 1002:
        Byte(item.text != nullptr && item.text[0] == '}' ? 1 : 0);
        break;
      case 1003:
        Handle(LayerHandle(item));
        break;
      case 1005:
        Handle(item.handle);
        break;
      case 1004: {
        const std::string bytes = BytesOfHex(item.text != nullptr ? item.text : "", kMaxChunkBytes);
        Byte(static_cast<std::uint8_t>(bytes.size()));
        for (const char byte : bytes) Byte(static_cast<std::uint8_t>(byte));
        break;
      }
      case 1010:
      case 1011:
      case 1012:
      case 1013:
        Double(item.x);
        Double(item.y);
        Double(item.z);
        break;
      case 1040:
      case 1041:
      case 1042:
        Double(item.realValue);
        break;
      case 1070:
        Little(static_cast<std::uint16_t>(item.intValue), 2);
        break;
      case 1071:
        Little(static_cast<std::uint32_t>(item.intValue), 4);
        break;
      default:
        break;
    }
  }

  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

  // The end of the longest run of whole items from begin that fits in
  // limit bytes; an item is far shorter than any limit used.
  std::size_t PieceEnd(std::size_t begin, std::size_t limit) const {
    if (bytes_.size() - begin <= limit) return bytes_.size();
    const auto next = std::upper_bound(itemStarts_.begin(), itemStarts_.end(), begin + limit);
    return *std::prev(next);
  }

 private:
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void Little(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Double(double value) { Little(std::bit_cast<std::uint64_t>(value), 8); }
  // Unlike the numbers, a handle's eight bytes stand most significant
  // first, as in every file other programs write.
  void Handle(FcHandle handle) {
    for (int i = 7; i >= 0; --i) Byte(static_cast<std::uint8_t>(handle >> (8 * i)));
  }
  // The packed form names a layer by its handle, the drawing by its name.
  FcHandle LayerHandle(const FcResBuf& item) const {
    const FcLayer* layer = layers_ != nullptr && item.text != nullptr ? layers_->FindByName(item.text) : nullptr;
    return layer != nullptr ? layer->GetHandle() : item.handle;
  }

  std::uint16_t codePage_;
  int textCodePage_;
  const FcLayerList* layers_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> itemStarts_;
};

// Reads the packed items of one block while keeping count of the bytes,
// which must come out at exactly the block's size.
// An item read whole, within a block still being read.
constexpr FcXdataResult kItemRead = FcXdataResult::kBlock;

class XdataUnpacker {
 public:
  XdataUnpacker(FcFilerDwg& filer, int size, const FcLayerList* layers) : filer_(filer), size_(size), layers_(layers) {}

  // The items read go into the chain, which the caller owns either way.
  // An item that cannot be read leaves the rest of the block passed over,
  // so that the filer stands where the next block starts.
  FcXdataResult ReadItems(FcResBuf*& head) {
    const FcXdataResult result = ReadEachItem(head);
    if (result == FcXdataResult::kBlock || result == FcXdataResult::kSizeError) return result;
    return filer_.SkipBits(static_cast<std::uint64_t>(size_ - used_) * 8u) ? result : FcXdataResult::kSizeError;
  }

 private:
  FcXdataResult ReadEachItem(FcResBuf*& head) {
    FcResBuf** tail = &head;
    while (used_ < size_) {
      std::uint8_t codeByte = 0;
      if (!Bytes(&codeByte, 1)) return overrun_ ? FcXdataResult::kSizeError : FcXdataResult::kCodeError;
      FcResBuf* item = NewResBuf(1000 + codeByte);
      if (item == nullptr) return FcXdataResult::kValueError;
      *tail = item;
      tail = &item->next;
      const FcXdataResult result = ReadValue(*item);
      if (overrun_) return FcXdataResult::kSizeError;
      if (result != kItemRead) return result;
    }
    return FcXdataResult::kBlock;
  }

  FcXdataResult ReadValue(FcResBuf& item) {
    switch (item.type) {
      case 1000: {
        std::uint8_t head[3] = {};
        if (!Bytes(head, 3)) return FcXdataResult::kValueError;
        std::string text(head[0], '\0');
        if (!Bytes(text.data(), text.size())) return FcXdataResult::kValueError;
        return item.SetString(text.c_str()) ? kItemRead : FcXdataResult::kValueError;
      }
      case 1001:
        return FcXdataResult::kCodeError;
      case 1002: {
        std::uint8_t brace = 0;
        if (!Bytes(&brace, 1)) return FcXdataResult::kCodeError;
        return item.SetString(brace == 0 ? "{" : "}") ? kItemRead : FcXdataResult::kValueError;
      }
      case 1003:
        return Handle(item.handle) && NameLayer(item) ? kItemRead : FcXdataResult::kValueError;
      case 1005:
        return Handle(item.handle) ? kItemRead : FcXdataResult::kValueError;
      case 1004: {
        std::uint8_t length = 0;
        std::uint8_t chunk[255];
        if (!Bytes(&length, 1) || !Bytes(chunk, length)) return FcXdataResult::kCodeError;
        return item.SetString(HexText(chunk, length).c_str()) ? kItemRead : FcXdataResult::kValueError;
      }
      case 1010:
      case 1011:
      case 1012:
      case 1013:
        return Double(item.x) && Double(item.y) && Double(item.z) ? kItemRead : FcXdataResult::kValueError;
      case 1040:
      case 1041:
      case 1042:
        return Double(item.realValue) ? kItemRead : FcXdataResult::kValueError;
      case 1070: {
        std::uint64_t value = 0;
        if (!Little(value, 2)) return FcXdataResult::kValueError;
        item.intValue = static_cast<std::int16_t>(value);
        return kItemRead;
      }
      case 1071: {
        std::uint64_t value = 0;
        if (!Little(value, 4)) return FcXdataResult::kValueError;
        item.intValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return kItemRead;
      }
      default:
        return FcXdataResult::kUnknownCode;
    }
  }

  // Counts the bytes first, so that nothing is read past the block.
  bool Bytes(void* out, std::size_t count) {
    used_ += static_cast<int>(count);
    if (used_ > size_) {
      overrun_ = true;
      return false;
    }
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < count; ++i) {
      if (!filer_.ReadRawChar(bytes[i])) return false;
    }
    return true;
  }
  bool Little(std::uint64_t& value, int count) {
    std::uint8_t bytes[8] = {};
    if (!Bytes(bytes, static_cast<std::size_t>(count))) return false;
    value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return true;
  }
  bool Handle(FcHandle& handle) {
    std::uint8_t bytes[8] = {};
    if (!Bytes(bytes, sizeof bytes)) return false;
    handle = 0;
    for (const std::uint8_t byte : bytes) handle = (handle << 8) | byte;
    return true;
  }
  bool Double(double& value) {
    std::uint64_t bits = 0;
    if (!Little(bits, 8)) return false;
    value = std::bit_cast<double>(bits);
    return true;
  }

  // A layer the drawing does not have leaves the name empty.
  bool NameLayer(FcResBuf& item) const {
    const FcLayer* layer = layers_ != nullptr ? layers_->FindByHandle(item.handle) : nullptr;
    return layer == nullptr || item.SetString(layer->GetName().c_str());
  }

  FcFilerDwg& filer_;
  int size_;
  const FcLayerList* layers_;
  int used_ = 0;
  bool overrun_ = false;
};

}  // namespace

FcExtendData::~FcExtendData() { FreeChain(); }

void FcExtendData::FreeChain() {
  FreeResBufList(head);
  head = nullptr;
}

void FcExtendData::SetChain(FcResBuf* newHead) {
  if (newHead == head) return;
  FreeChain();
  head = newHead;
}

int FcExtendData::WriteDxf(FcFiler& filer) const {
  if (application == nullptr) return 0;
  filer.WriteString(1001, application->GetName());
  for (const FcResBuf* item = head; item != nullptr; item = item->next) {
    const std::int16_t code = item->type;
    switch (code) {
      case 1000:
      case 1002:
        filer.WriteString(code, item->text);
        break;
      case 1003:
        filer.WriteString(code, LayerName(*item, LayersOf(filer)));
        break;
      case 1004:
        filer.WriteChunk(code, item->text != nullptr ? item->text : "");
        break;
      case 1005:
        filer.WriteHandle(code, item->handle);
        break;
      case 1010:
      case 1011:
      case 1012:
      case 1013:
        filer.WriteReal(code, item->x);
        filer.WriteReal(static_cast<std::int16_t>(code + 10), item->y);
        filer.WriteReal(static_cast<std::int16_t>(code + 20), item->z);
        break;
      case 1040:
      case 1041:
      case 1042:
        filer.WriteReal(code, item->realValue);
        break;
      case 1070:
      case 1071:
        filer.WriteInt(code, item->intValue);
        break;
      default:
        break;
    }
  }
  return 0;
}

bool FcExtendData::ReadDxf(FcFiler& filer, std::string* spelling) {
  FreeChain();
  FcGraph* graph = filer.GetGraph();
  FcResBuf** tail = &head;
  FcResBuf group;
  for (;;) {
    ClearValues(group);
    if (!filer.ReadGroup(group)) return false;
    const int code = group.type;
    if (code == 999) continue;
    if (application == nullptr) {
      // A block starts with its own 1001, which names its application.
      FcAppID* app = nullptr;
      if (code == 1001 && graph != nullptr && group.text != nullptr && group.text[0] != '\0')
        app = FindOrRegisterApp(*graph, ApplicationAsSpelt(filer, group.text), true);
      if (app == nullptr) {
        FreeChain();
        return false;
      }
      application = app;
      if (spelling != nullptr) *spelling = filer.NameFieldOf(group.text);
      continue;
    }
    if (!IsKeptDxfCode(code)) {
      filer.UnreadGroup();
      return true;
    }
    if (code == 1004) {
      if (!AppendChunkItems(group.text != nullptr ? group.text : "", tail)) return false;
      continue;
    }
    FcResBuf* item = CopyItem(group);
    if (item == nullptr) return false;
    *tail = item;
    tail = &item->next;
  }
}

int FcExtendData::WriteDwg(FcFilerDwg& filer) const {
  if (application == nullptr) return 0;
  XdataPacker packer(filer.GetCodePage(), filer.TextCodePage(), LayersOf(filer));
  for (const FcResBuf* item = head; item != nullptr; item = item->next) {
    packer.Add(*item);
    if (item->type == 1000) TellCutText(filer, item->text);
  }
  const std::vector<std::uint8_t>& bytes = packer.Bytes();
  // Data too long for one block goes as several blocks of the application,
  // each of whole items, rather than cut or written with a size no reader
  // takes.
  for (std::size_t begin = 0; begin < bytes.size();) {
    const std::size_t end = packer.PieceEnd(begin, kMaxPackedBlock);
    filer.WriteBitShort(static_cast<std::int16_t>(end - begin));
    filer.WriteHandleRef(5, 0, application->GetHandle());
    for (std::size_t i = begin; i < end; ++i) filer.WriteRawByte(bytes[i]);
    begin = end;
  }
  return 0;
}

FcXdataResult FcExtendData::ReadDwg(FcFilerDwg& filer, std::int64_t objectEnd, FcHandle owner) {
  std::int16_t size = 0;
  if (!filer.ReadBitShort(size) || size < 0) return FcXdataResult::kSizeError;
  if (size == 0) return FcXdataResult::kEnd;
  FcHandle appHandle = 0;
  if (!filer.ReadHandleRef(appHandle, owner)) return FcXdataResult::kSizeError;
  // A block reaching past its object's record is refused before a byte of
  // it is read. The file position stands after the partly read byte, whose
  // remaining bits the block may use as well.
  const std::int64_t position = filer.GetFile() != nullptr ? filer.GetFile()->GetPosition() : objectEnd;
  if (size > objectEnd - position + 1) return FcXdataResult::kSizeError;
  FcGraph* graph = filer.GetGraph();
  FcAppID* app = graph != nullptr ? graph->GetAppIdList().FindRecordByHandle(appHandle) : nullptr;
  if (app == nullptr) {
    return filer.SkipBits(static_cast<std::uint64_t>(size) * 8u) ? FcXdataResult::kNoApplication
                                                                 : FcXdataResult::kSizeError;
  }
  FreeChain();
  application = app;
  return XdataUnpacker(filer, size, LayersOf(filer)).ReadItems(head);
}

void FcExtendDataList::Reserve(int n) {
  if (n > 0) items_.reserve(items_.size() + static_cast<std::size_t>(n));
}

FcExtendData* FcExtendDataList::Add(std::unique_ptr<FcExtendData> block) {
  if (block == nullptr) return nullptr;
  items_.push_back(std::move(block));
  return items_.back().get();
}

FcExtendData* FcExtendDataList::AddNew() { return Add(std::make_unique<FcExtendData>()); }

void FcExtendDataList::RemoveAll() { items_.clear(); }

FcExtendData* FcExtendDataList::FindByAppName(std::string_view name) const {
  for (const auto& block : items_) {
    if (block->application != nullptr && block->application->HasName(name)) return block.get();
  }
  return nullptr;
}

namespace {

thread_local std::size_t blocksCompared = 0;

}  // namespace

std::size_t XdataBlocksComparedOnThisThread() { return blocksCompared; }

int FcExtendDataList::IndexOfApp(const FcAppID* application) const {
  for (int i = 0; i < GetCount(); ++i) {
    ++blocksCompared;
    if (items_[static_cast<std::size_t>(i)]->application == application) return i;
  }
  return -1;
}

FcExtendData* FcExtendDataList::FindByAppHandle(FcHandle handle) const {
  for (const auto& block : items_) {
    if (block->application != nullptr && block->application->GetHandle() == handle)
      return block.get();
  }
  return nullptr;
}

FcExtendData* FcExtendDataList::GetForApp(FcAppID* application) {
  if (application == nullptr) return nullptr;
  if (FcExtendData* found = FindByAppHandle(application->GetHandle())) return found;
  FcExtendData* block = AddNew();
  block->application = application;
  return block;
}

void FcExtendDataList::RemoveApp(FcHandle handle) {
  for (int i = 0; i < GetCount(); ++i) {
    const FcAppID* application = items_[static_cast<std::size_t>(i)]->application;
    if (application != nullptr && application->GetHandle() == handle) {
      RemoveAt(i);
      return;
    }
  }
}

void FcExtendDataList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  items_.erase(items_.begin() + index);
}

void FcExtendDataList::KeepFirst(int count) {
  if (count < 0 || count >= GetCount()) return;
  items_.erase(items_.begin() + count, items_.end());
}

int FcExtendDataList::Copy(const FcExtendDataList& other) {
  if (&other == this) return GetCount();
  RemoveAll();
  Reserve(other.GetCount());
  for (const auto& block : other.items_) {
    FcExtendData* copy = AddNew();
    copy->application = block->application;
    copy->head = CopyResBufList(block->head);
  }
  return GetCount();
}

int FcExtendDataList::CopyFromOtherGraph(const FcExtendDataList& other, FcGraph& target) {
  if (&other == this) return GetCount();
  RemoveAll();
  Reserve(other.GetCount());
  for (const auto& block : other.items_) {
    FcExtendData* copy = AddNew();
    if (block->application == nullptr) continue;
    copy->application = FindOrRegisterApp(target, block->application->GetName(), false);
    if (copy->application != nullptr) copy->head = CopyResBufList(block->head);
  }
  return GetCount();
}

namespace {

void TransformItem(FcResBuf& item, const FcMatrix2d& matrix) {
  switch (item.type) {
    case 1011:
      TransformXY(item.x, item.y, matrix, &item.x, &item.y);
      break;
    case 1012:
    case 1013: {
      const FcPoint2d turned = TransformVector(matrix, {item.x, item.y});
      // A direction only turns: its part in the plane keeps its length.
      const double length = std::hypot(item.x, item.y);
      const double after = std::hypot(turned.x, turned.y);
      const double keep = item.type == 1013 && after > 0.0 ? length / after : 1.0;
      item.x = turned.x * keep;
      item.y = turned.y * keep;
      break;
    }
    case 1041:
    case 1042:
      item.realValue *= TransformLength(matrix, 1.0);
      break;
    default:
      break;
  }
}

}  // namespace

void FcExtendDataList::Transform(const FcMatrix2d& matrix) {
  for (const auto& block : items_) {
    for (FcResBuf* item = block->head; item != nullptr; item = item->next) TransformItem(*item, matrix);
  }
}

void FcExtendDataList::WriteDxf(FcFiler& filer) const {
  for (const auto& block : items_) block->WriteDxf(filer);
}

int FcExtendDataList::WriteDwg(FcFilerDwg& filer) const {
  for (const auto& block : items_) {
    const int result = block->WriteDwg(filer);
    if (result != 0) return result;
  }
  filer.WriteBitShort(0);
  return 0;
}
