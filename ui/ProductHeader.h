// The six lines that New writes at the top of the poem area, in English
// whatever the window's language: they are part of the text people copy.
#pragma once

#include <QStringList>

namespace rhymell {
class TKxFileVerInfo;
}

namespace rhymell::ui {

QStringList ProductHeader(const TKxFileVerInfo& info);

}  // namespace rhymell::ui
