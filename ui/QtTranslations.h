#pragma once
// Qt's own texts (the standard buttons of message boxes, the folder picker)
// in Japanese, from the translations the system's Qt ships.

class QCoreApplication;
class QTranslator;

namespace velmora::ui {

// Installs "qtbase_ja" from Qt's translations folder on the application
// (which owns the translator); null when the file is not there (the texts
// stay English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace velmora::ui
