// A grammar written to a temporary file, for rhymell-cli --grammar.
#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <memory>

inline std::unique_ptr<QTemporaryFile> GrammarFile(const QByteArray& json) {
  auto file = std::make_unique<QTemporaryFile>();
  file->setFileTemplate(file->fileTemplate() + ".json");
  if (!file->open() || file->write(json) != json.size()) return nullptr;
  file->flush();
  return file;
}
