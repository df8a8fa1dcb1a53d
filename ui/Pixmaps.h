// The window's glyphs and icon, read from its resources with Qt's own PNG
// decoder alone. (A plain QIcon::addFile first loads every image format
// plugin installed, SVG, JPEG and the rest, to ask each whether it reads
// PNG: that cost more at start-up than all of the window's own images.)
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace rhymell::ui {

// The PNG at `path` in the resources; a null pixmap if it cannot be read.
QPixmap ResourcePixmap(const QString& path);

// The PNG at `path` (":/glyphs/new.png") as an icon, with its twice as dense
// version beside it ("new@2x.png") when a screen needs it, and with
// `activePath` as the picture under the mouse, if given.
QIcon ResourceIcon(const QString& path, const QString& activePath = QString());

// As ResourceIcon, but the pictures are read only when the icon is first
// drawn or asked for a picture: for glyphs on a page the first frame does
// not show.
QIcon DeferredResourceIcon(const QString& path, const QString& activePath = QString());

// The program's icon, drawn for 16 and for 32 pixels.
QIcon ApplicationIcon();

}  // namespace rhymell::ui
