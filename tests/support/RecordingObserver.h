// An observer that writes down every call, in order, as text.
#pragma once

#include <QStringList>
#include <functional>

#include "generator/GenerationRun.h"

class TRecordingObserver : public rhymell::RunObserver {
 public:
  QStringList Calls;                           // e.g. "AddLine:-1-", "VersionDone:1"
  QStringList Lines;                           // the AddLine arguments alone
  std::function<void(const QString&)> OnCall;  // may throw to stop the run

  void AddLine(std::string_view line) override {
    const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    Lines << text;
    Record("AddLine:" + text);
  }
  void RunStarted(int count) override { Record("RunStarted:" + QString::number(count)); }
  void VersionDone(int number) override { Record("VersionDone:" + QString::number(number)); }
  void RunFinished(int count) override { Record("RunFinished:" + QString::number(count)); }

 private:
  void Record(const QString& call) {
    Calls << call;
    if (OnCall) OnCall(call);
  }
};
