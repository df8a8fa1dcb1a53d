#include "verinfo/KxFileVerInfo.h"

#include <array>
#include <optional>
#include <utility>

#include "verinfo/VersionRecordReader.h"

namespace rhymell {

namespace {

// The running program's own record, read once per process and shared by
// every assignment of the program's own path: start-up assigns it twice (at
// the component's creation, then in the window's start-up routine), and the
// program in memory is the one that file described when it started, even
// if the file is replaced while it runs. Empty when the file has no record.
// A failed read is not kept: the next assignment reads again, and fails again
// with the same error.
const std::optional<TVersionRecordReader>& ProgramRecord() {
  static const std::optional<TVersionRecordReader> record = TVersionRecordReader::OpenIfAvailable(ProgramFilePath());
  return record;
}

}  // namespace

TKxFileVerInfo::TKxFileVerInfo(TComponent* owner) : TComponent(owner) { SetFileName(ProgramFilePath()); }

void TKxFileVerInfo::SetFileName(std::string value) {
  fileName_ = std::move(value);
  ReadInfo();
}

void TKxFileVerInfo::ClearInfo() {
  companyName_.clear();
  fileDescription_.clear();
  fileVersion_.clear();
  internalName_.clear();
  legalCopyright_.clear();
  legalTrademarks_.clear();
  originalFileName_.clear();
  productName_.clear();
  productVersion_.clear();
  comments_.clear();
}

bool TKxFileVerInfo::ReadInfo() {
  ClearInfo();
  if (fileName_ == ProgramFilePath()) return Fill(ProgramRecord());
  // The reader is released when it goes out of scope, also when a step fails.
  return Fill(TVersionRecordReader::OpenIfAvailable(fileName_));
}

bool TKxFileVerInfo::Fill(const std::optional<TVersionRecordReader>& record) {
  if (!record) return false;
  const TVersionRecordReader& reader = *record;
  // Asked exactly so: two keys differ in letter case from their property, and
  // the reader matches them whatever case the record stores.
  companyName_ = reader.ValueOf("CompanyName");
  fileDescription_ = reader.ValueOf("FileDescription");
  fileVersion_ = reader.ValueOf("FileVersion");
  internalName_ = reader.ValueOf("InternalName");
  legalCopyright_ = reader.ValueOf("LegalCopyright");
  legalTrademarks_ = reader.ValueOf("LegalTradeMarks");
  originalFileName_ = reader.ValueOf("OriginalFilename");
  productName_ = reader.ValueOf("ProductName");
  productVersion_ = reader.ValueOf("ProductVersion");
  comments_ = reader.ValueOf("Comments");
  return true;
}

const TKxFileVerInfo::TFieldTable& TKxFileVerInfo::Fields() {
  // The eleven properties in declared order, with the member holding each.
  static const TFieldTable fields = {{
      {"Comments", &TKxFileVerInfo::comments_},
      {"CompanyName", &TKxFileVerInfo::companyName_},
      {"FileDescription", &TKxFileVerInfo::fileDescription_},
      {"FileName", &TKxFileVerInfo::fileName_},
      {"FileVersion", &TKxFileVerInfo::fileVersion_},
      {"InternalName", &TKxFileVerInfo::internalName_},
      {"LegalCopyright", &TKxFileVerInfo::legalCopyright_},
      {"LegalTrademarks", &TKxFileVerInfo::legalTrademarks_},
      {"OriginalFileName", &TKxFileVerInfo::originalFileName_},
      {"ProductName", &TKxFileVerInfo::productName_},
      {"ProductVersion", &TKxFileVerInfo::productVersion_},
  }};
  return fields;
}

const std::vector<std::string_view>& TKxFileVerInfo::PropertyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const auto& field : Fields()) all.push_back(field.first);
    return all;
  }();
  return names;
}

std::string TKxFileVerInfo::*TKxFileVerInfo::FieldOf(std::string_view name) {
  for (const auto& [fieldName, field] : Fields())
    if (fieldName == name) return field;
  return nullptr;
}

std::string TKxFileVerInfo::Property(std::string_view name) const {
  if (const auto field = FieldOf(name)) return this->*field;
  return TComponent::Property(name);
}

void TKxFileVerInfo::SetProperty(std::string_view name, std::string value) {
  if (name == "FileName") return SetFileName(std::move(value));
  if (const auto field = FieldOf(name)) {
    this->*field = std::move(value);
    return;
  }
  TComponent::SetProperty(name, std::move(value));
}

}  // namespace rhymell
