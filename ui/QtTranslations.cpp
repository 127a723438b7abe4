/*
 * Loads Qt's Japanese base translation from the installed Qt and installs it for the whole
 * application.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora::ui {

QTranslator* InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // A failed load or install deletes it, so the application keeps no unused translator.
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace velmora::ui
