// TKxFileVerInfo: a non-visual component that holds the ten standard text
// values of a file's version record and the name of that file. Assigning
// FileName reads the file's record at once; there is no separate load call.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "component/Component.h"
#include "verinfo/ProgramFilePath.h"

namespace rhymell {

class TVersionRecordReader;

class TKxFileVerInfo : public TComponent {
 public:
  // Points FileName at the running program's own file, so that a new
  // component already holds the program's own values. Errors of that first
  // read pass out of the constructor.
  explicit TKxFileVerInfo(TComponent* owner);

  // The eleven properties, in declared order. Writing any of them but
  // FileName only stores the text.
  const std::string& Comments() const noexcept { return comments_; }
  void SetComments(std::string value) { comments_ = std::move(value); }
  const std::string& CompanyName() const noexcept { return companyName_; }
  void SetCompanyName(std::string value) { companyName_ = std::move(value); }
  const std::string& FileDescription() const noexcept { return fileDescription_; }
  void SetFileDescription(std::string value) { fileDescription_ = std::move(value); }
  const std::string& FileName() const noexcept { return fileName_; }
  // Stores the path, then reads its record, on every assignment (also of the
  // same path again). Errors of the read pass on; FileName keeps the path.
  void SetFileName(std::string value);
  const std::string& FileVersion() const noexcept { return fileVersion_; }
  void SetFileVersion(std::string value) { fileVersion_ = std::move(value); }
  const std::string& InternalName() const noexcept { return internalName_; }
  void SetInternalName(std::string value) { internalName_ = std::move(value); }
  const std::string& LegalCopyright() const noexcept { return legalCopyright_; }
  void SetLegalCopyright(std::string value) { legalCopyright_ = std::move(value); }
  const std::string& LegalTrademarks() const noexcept { return legalTrademarks_; }
  void SetLegalTrademarks(std::string value) { legalTrademarks_ = std::move(value); }
  const std::string& OriginalFileName() const noexcept { return originalFileName_; }
  void SetOriginalFileName(std::string value) { originalFileName_ = std::move(value); }
  const std::string& ProductName() const noexcept { return productName_; }
  void SetProductName(std::string value) { productName_ = std::move(value); }
  const std::string& ProductVersion() const noexcept { return productVersion_; }
  void SetProductVersion(std::string value) { productVersion_ = std::move(value); }

  // The eleven property names, in declared order.
  static const std::vector<std::string_view>& PropertyNames();
  // By name, exactly as in PropertyNames(); an unknown name raises
  // std::invalid_argument naming it. Setting "FileName" goes through SetFileName.
  std::string Property(std::string_view name) const override;
  void SetProperty(std::string_view name, std::string value) override;

 private:
  // Empties the ten text properties; FileName stays.
  void ClearInfo();
  // Reloads the ten text properties from FileName's record: true when a
  // record was read, false when the file has none. The program's own file
  // is read once per process and its record shared.
  bool ReadInfo();
  // Sets the ten text properties from the record's values, in reading order;
  // false, leaving them as they are, when there is no record.
  bool Fill(const std::optional<TVersionRecordReader>& record);
  using TFieldTable = std::array<std::pair<std::string_view, std::string TKxFileVerInfo::*>, 11>;
  // The properties by name, in declared order, with the member holding each.
  static const TFieldTable& Fields();
  // The member that holds the named property, or null for an unknown name.
  static std::string TKxFileVerInfo::*FieldOf(std::string_view name);

  std::string comments_;
  std::string companyName_;
  std::string fileDescription_;
  std::string fileName_;
  std::string fileVersion_;
  std::string internalName_;
  std::string legalCopyright_;
  std::string legalTrademarks_;
  std::string originalFileName_;
  std::string productName_;
  std::string productVersion_;
};

}  // namespace rhymell
