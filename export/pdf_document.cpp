/*
 * Keeps a PDF in memory as a tree of objects owned from the catalog down, and writes it out in one
 * pass. Objects take their numbers when they are made, so references can be written before the
 * objects they point to. Writing first refreshes the attributes that depend on the finished tree,
 * such as page counts and outline links, and then descends to the children. All objects share one
 * output and one cross-reference table, which the document writes after the last object and before
 * the trailer. Pages, outline items and streams therefore have to be added before the write
 * begins.
 */
#include "export/pdf_document.h"

#include <cstdio>

#include "platform/replacing_file.h"

namespace {

// Extends the array it is given, so that nested calls join two lists into one, the inner call's
// references coming first.
template <typename Object>
std::unique_ptr<CPDFArray> ReferencesTo(const std::vector<std::unique_ptr<Object>>& objects,
                                        std::unique_ptr<CPDFArray> array = std::make_unique<CPDFArray>()) {
  for (const std::unique_ptr<Object>& object : objects) array->Add(std::make_unique<CPDFObjectRef>(object.get()));
  return array;
}

template <typename Object>
void WriteAll(const std::vector<std::unique_ptr<Object>>& objects, CPDFOutput& out, CXRefTable& table) {
  for (const std::unique_ptr<Object>& object : objects) object->Write(out, table);
}

}  // namespace

CPDFPage::CPDFPage(CPDFPages& parent, CPDF& document) : CAttriObject(document) {
  GetAttributes().AddName("Type", "Page");
  GetAttributes().Add("Parent", std::make_unique<CPDFObjectRef>(&parent));
  auto resources = std::make_unique<CPDFDictionary>();
  // The attributes own the dictionary and this pointer only borrows it: putting another value
  // under "Resources" would leave it dangling.
  resources_ = resources.get();
  GetAttributes().Add("Resources", std::move(resources));
}

void CPDFPage::Write(CPDFOutput& out, CXRefTable& table) {
  auto references = std::make_unique<CPDFArray>();
  for (const Content& content : contents_) references->Add(std::make_unique<CPDFObjectRef>(content.number));
  GetAttributes().SetValue("Contents", std::move(references));
  CPDFObject::Write(out, table);
  WriteAll(resourceObjects_, out, table);
  for (const Content& content : contents_) {
    if (content.object != nullptr) {
      content.object->Write(out, table);
      continue;
    }
    // Made only for this write and gone after it. The numbers are those reserved when the stream
    // was added: with 12 for the content object, the length object is 13.
    CPDFObject waiting(content.number,
                       std::make_unique<CPDFZLibStream>(content.number + 1, spills_[content.spill], content.extent));
    waiting.Write(out, table);
  }
}

std::size_t CPDFPage::ContentBytes() const {
  // Capacities count rather than sizes, since the spare room is held too. The operand of sizeof is
  // not evaluated, so an empty spill list is no problem.
  std::size_t bytes = contents_.capacity() * sizeof(Content) + spills_.capacity() * sizeof(spills_.front());
  for (const Content& content : contents_) {
    if (content.object != nullptr) bytes += sizeof(CPDFObject) + sizeof(CPDFZLibStream);
  }
  return bytes;
}

CPDFStream* CPDFPage::AddContentStream(CPDF& document) {
  // A statement of its own, because the order in which function arguments are evaluated is
  // unspecified and the object has to take its number before the stream does.
  auto object = std::make_unique<CPDFObject>(document);
  return AddContent(std::move(object), std::make_unique<CPDFZLibStream>(document));
}

CPDFStream* CPDFPage::AddContentStream(CPDF& document, std::vector<std::uint8_t>&& compressed) {
  auto object = std::make_unique<CPDFObject>(document);
  return AddContent(std::move(object), std::make_unique<CPDFZLibStream>(document, std::move(compressed)));
}

void CPDFPage::AddContentStream(CPDF& document, std::shared_ptr<FcSpillFile> spill, const FcSpillExtent& extent) {
  Content content;
  content.number = document.TakeObjectNumber();
  // Its length object's.
  document.TakeObjectNumber();
  // Only the last spill file is compared, which is enough for runs of streams from one file:
  // streams from A, A, B, A keep the list A, B, A and the indexes 0, 0, 1, 2. The shared pointer
  // keeps the file alive as long as the page.
  if (spills_.empty() || spills_.back() != spill) spills_.push_back(std::move(spill));
  content.spill = static_cast<std::uint32_t>(spills_.size() - 1);
  content.extent = extent;
  contents_.push_back(std::move(content));
}

CPDFStream* CPDFPage::AddContent(std::unique_ptr<CPDFObject> object, std::unique_ptr<CPDFStream> stream) {
  // Taken before the move. The stream stays where it is on the heap when the content list grows,
  // so callers may hold the pointer while the page lives.
  CPDFStream* result = stream.get();
  object->SetContent(std::move(stream));
  Content content;
  content.number = object->GetNumber();
  content.object = std::move(object);
  contents_.push_back(std::move(content));
  return result;
}

CPDFPages::CPDFPages(CPDFPages* parent, CPDF& document) : CAttriObject(document) {
  GetAttributes().AddName("Type", "Pages");
  if (parent) GetAttributes().Add("Parent", std::make_unique<CPDFObjectRef>(parent));
}

void CPDFPages::Write(CPDFOutput& out, CXRefTable& table) {
  // Child nodes come before the node's own pages, whatever order they were added in, and this is
  // the order in which readers show them.
  GetAttributes().SetValue("Kids", ReferencesTo(pages_, ReferencesTo(nodes_)));
  GetAttributes().SetInteger("Count", CountPages());
  CPDFObject::Write(out, table);
  WriteAll(nodes_, out, table);
  WriteAll(pages_, out, table);
}

CPDFPage* CPDFPages::AddPage(CPDF& document) {
  pages_.push_back(std::make_unique<CPDFPage>(*this, document));
  return pages_.back().get();
}

CPDFPages* CPDFPages::AddNode(CPDF& document) {
  nodes_.push_back(std::make_unique<CPDFPages>(this, document));
  return nodes_.back().get();
}

// Pages below the node inherit the box unless they have one of their own.
void CPDFPages::SetMediaBox(std::int32_t width, std::int32_t height) {
  auto box = std::make_unique<CPDFArray>();
  box->AddInteger(0);
  box->AddInteger(0);
  box->AddInteger(width);
  box->AddInteger(height);
  GetAttributes().SetValue("MediaBox", std::move(box));
}

int CPDFPages::CountPages() const {
  int count = static_cast<int>(pages_.size());
  for (const std::unique_ptr<CPDFPages>& node : nodes_) count += node->CountPages();
  return count;
}

CPDFOutlines::CPDFOutlines(CPDFOutlines* parent, CPDF& document) : CAttriObject(document), parent_(parent) {
  if (parent) {
    GetAttributes().Add("Parent", std::make_unique<CPDFObjectRef>(parent));
  } else {
    GetAttributes().AddName("Type", "Outlines");
  }
}

void CPDFOutlines::Write(CPDFOutput& out, CXRefTable& table) {
  CPDFDictionary& attributes = GetAttributes();
  if (parent_) {
    attributes.SetString("Title", title_);
  } else {
    attributes.Remove("Title");
  }
  // Children are only ever appended, so a link once set can change its target but never has to be
  // removed.
  if (previous_) attributes.SetValue("Prev", std::make_unique<CPDFObjectRef>(previous_));
  if (next_) attributes.SetValue("Next", std::make_unique<CPDFObjectRef>(next_));
  if (!children_.empty()) {
    attributes.SetValue("First", std::make_unique<CPDFObjectRef>(children_.front().get()));
    attributes.SetValue("Last", std::make_unique<CPDFObjectRef>(children_.back().get()));
  }
  attributes.SetInteger("Count", CountDescendants());
  CPDFObject::Write(out, table);
  WriteAll(children_, out, table);
}

CPDFOutlines* CPDFOutlines::AddItem(CPDF& document) {
  auto item = std::make_unique<CPDFOutlines>(this, document);
  // The links are set before the item joins the list, while the last child is still its previous
  // sibling.
  if (!children_.empty()) {
    item->previous_ = children_.back().get();
    children_.back()->next_ = item.get();
  }
  children_.push_back(std::move(item));
  return children_.back().get();
}

int CPDFOutlines::CountDescendants() const {
  int count = 0;
  // Two items of which the first has three children give (1 + 3) + (1 + 0) = 5.
  for (const std::unique_ptr<CPDFOutlines>& child : children_) count += 1 + child->CountDescendants();
  return count;
}

// Members are made in the order the class declares them, after the base: swapping the two
// declarations would swap the numbers of the outline root and the page-tree root.
CPDFCatalog::CPDFCatalog(CPDF& document)
    : CAttriObject(document),
      outlines_(std::make_unique<CPDFOutlines>(nullptr, document)),
      pages_(std::make_unique<CPDFPages>(nullptr, document)) {
  GetAttributes().AddName("Type", "Catalog");
  GetAttributes().Add("Pages", std::make_unique<CPDFObjectRef>(pages_.get()));
  GetAttributes().Add("Outlines", std::make_unique<CPDFObjectRef>(outlines_.get()));
}

void CPDFCatalog::Write(CPDFOutput& out, CXRefTable& table) {
  CPDFObject::Write(out, table);
  outlines_->Write(out, table);
  pages_->Write(out, table);
}

CPDF::CPDF() {
  // The catalog takes numbers from this document while it is still being constructed, which works
  // because the members are initialized before the body runs.
  catalog_ = std::make_unique<CPDFCatalog>(*this);
  auto procedures = std::make_unique<CPDFArray>();
  procedures->AddName("PDF");
  procedures->AddName("Text");
  namedObjects_.Add("ProcSet", std::make_unique<CPDFObject>(*this, std::move(procedures)));
  auto info = std::make_unique<CPDFDictionary>();
  info->SetString("Producer", "KOVRA Export PDF");
  info_ = std::make_unique<CPDFObject>(*this, std::move(info));
}

bool CPDF::Write(std::FILE* file) {
  CPDFOutput out(file);
  // A second write must not repeat the entries of the first.
  xref_ = CXRefTable();
  out.Write(header_);
  out.Write("\n");
  catalog_->Write(out, xref_);
  for (const std::unique_ptr<CPDFPair>& pair : namedObjects_.GetPairs()) pair->GetValue()->Write(out, xref_);
  info_->Write(out, xref_);
  // Taken before the table is written, since startxref has to give the place where the table
  // begins.
  const std::int64_t xref_position = out.Position();
  xref_.Write(out);
  out.Write("trailer\n");
  // One more than the highest number taken, as the format asks: with five objects the next number
  // is 6.
  trailer_.SetInteger("Size", nextNumber_);
  trailer_.SetValue("Root", std::make_unique<CPDFObjectRef>(catalog_.get()));
  trailer_.SetValue("Info", std::make_unique<CPDFObjectRef>(info_.get()));
  trailer_.Write(out, xref_);
  out.Write("\nstartxref\n");
  out.WriteInteger(xref_position);
  out.Write("\n%%EOF\n");
  // The flush comes first, so that an error in bytes still buffered shows before the stream's
  // state is read.
  return std::fflush(file) == 0 && !std::ferror(file) && !out.Failed();
}

bool CPDF::WriteFile(const std::string& path) {
  FcReplacingFile file;
  if (!file.Open(path)) return false;
  // A failed write is marked and not returned at once, so that Commit settles both the target and
  // the result.
  if (!Write(file.GetStream())) file.MarkFailed();
  return file.Commit();
}
