/*
 * Gathers the bytes of a PDF stream object and writes them out, measuring their length on the way.
 * Write sends the dictionary first, then the data through the virtual WriteData, and last stores
 * the length in an integer object the dictionary already refers to. The compressed kind draws on
 * one of three sources: its own deflater, a finished buffer or an extent of a spill file. A loss
 * while appending surfaces only when the stream is written.
 */
#include "export/pdf_stream.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <new>
#include <string>

#include "export/pdf_document.h"

namespace {

std::unique_ptr<CPDFObject> LengthObject(std::int32_t number) {
  return std::make_unique<CPDFObject>(number, std::make_unique<CPDFInteger>(0));
}

}  // namespace

CPDFStream::CPDFStream(CPDF& document) : CPDFStream(LengthObject(document.TakeObjectNumber())) {}

CPDFStream::CPDFStream(std::unique_ptr<CPDFObject> lengthObject) : lengthObject_(std::move(lengthObject)) {}

void CPDFStream::Write(CPDFOutput& out, CXRefTable& table) {
  if (lostData_) out.Fail();
  // A reference can go out before the length is known; the length object must be written after
  // this stream, or it would still say 0.
  dictionary_.SetValue("Length", std::make_unique<CPDFObjectRef>(lengthObject_.get()));
  dictionary_.Write(out, table);
  out.Write("\nstream\n");
  const std::int64_t start = out.Position();
  WriteData(out);
  const std::int64_t length = out.Position() - start;
  // The length object holds 32 bits, so 2147483648 bytes or more fail the output.
  if (length > INT32_MAX) out.Fail();
  static_cast<CPDFInteger&>(*lengthObject_->GetContent()).SetValue(static_cast<std::int32_t>(length));
  out.Write("\nendstream");
}

std::size_t CPDFStream::WriteData(CPDFOutput& out) {
  out.Write(data_.data(), data_.size());
  return data_.size();
}

bool CPDFStream::Append(const void* bytes, std::size_t n) { return Store(bytes, n); }

bool CPDFStream::Store(const void* bytes, std::size_t n) {
  // The vector grows geometrically: a page of hundreds of megabytes is
  // copied a few times while it grows, not once per megabyte.
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  try {
    data_.insert(data_.end(), p, p + n);
  } catch (const std::bad_alloc&) {
    lostData_ = true;
    return false;
  } catch (const std::length_error&) {
    lostData_ = true;
    return false;
  }
  return true;
}

void CPDFStream::AppendFormat(const char* format, ...) {
  std::string text;
  std::va_list arguments;
  va_start(arguments, format);
  FormatStringV(text, format, arguments);
  va_end(arguments);
  // Append is virtual, so in a compressing stream the formatted text goes through the deflater
  // too.
  Append(text.data(), text.size());
}

CPDFZLibStream::CPDFZLibStream(std::unique_ptr<CPDFObject> lengthObject, std::unique_ptr<FcDeflateBuffer> deflater)
    : CPDFStream(std::move(lengthObject)), deflater_(std::move(deflater)) {
  auto filter = std::make_unique<CPDFArray>();
  filter->AddName("FlateDecode");
  GetDictionary().Add("Filter", std::move(filter));
}

CPDFZLibStream::CPDFZLibStream(CPDF& document)
    : CPDFZLibStream(LengthObject(document.TakeObjectNumber()), std::make_unique<FcDeflateBuffer>()) {}

CPDFZLibStream::CPDFZLibStream(CPDF& document, std::vector<std::uint8_t>&& compressed)
    : CPDFZLibStream(LengthObject(document.TakeObjectNumber()), nullptr) {
  compressed_ = std::move(compressed);
}

CPDFZLibStream::CPDFZLibStream(std::int32_t lengthNumber, std::shared_ptr<FcSpillFile> spill,
                               const FcSpillExtent& extent)
    : CPDFZLibStream(LengthObject(lengthNumber), nullptr) {
  spill_ = std::move(spill);
  spilled_ = extent;
}

bool CPDFZLibStream::Append(const void* bytes, std::size_t n) {
  // Without a deflater the data is already complete, so an append is refused and counts as lost
  // data.
  if (deflater_ != nullptr && deflater_->Add(bytes, n)) return true;
  MarkLost();
  return false;
}

void CPDFZLibStream::Finish() {
  // A failure stays with the buffer, whose next Finish, when the stream is
  // written, fails the output.
  if (deflater_ != nullptr) deflater_->Finish();
}

std::size_t CPDFZLibStream::WriteData(CPDFOutput& out) {
  // Tested before the deflater: a spilled stream has none either, and its compressed_ is empty, so
  // the next branch would write nothing.
  if (spill_ != nullptr) {
    if (!spill_->Read(spilled_, [&out](const std::uint8_t* bytes, std::size_t n) { out.Write(bytes, n); })) {
      // Pieces read before the failure are already in the output, so it can only be marked as
      // failed.
      out.Fail();
    }
    return spilled_.size;
  }
  if (deflater_ == nullptr) {
    out.Write(compressed_.data(), compressed_.size());
    return compressed_.size();
  }
  // The output is a complete zlib stream only after this, whether or not Finish was called
  // earlier.
  if (!deflater_->Finish()) {
    out.Fail();
    return 0;
  }
  const std::vector<std::uint8_t>& bytes = deflater_->Output();
  out.Write(bytes.data(), bytes.size());
  return bytes.size();
}
