// The start-up benchmark's yardstick: the least a Qt Widgets program can show,
// one label in a plain window of the main window's size, with the same
// application font. Whatever the real window costs beyond this is its own.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setFamilies({QStringLiteral("Liberation Sans"), font.family()});
  font.setPointSize(8);
  QApplication::setFont(font);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Minimal window"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("A minimal window"), &window));
  window.setFixedSize(330, 353);
  window.show();
  return QApplication::exec();
}
