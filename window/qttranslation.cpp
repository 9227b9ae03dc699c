/*
 * Loads and installs the translator while initialising a static, so the work happens once, a
 * failed load is not tried again, and the application object owns the translator.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void installQtTranslation()
{
    static const bool installed = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral("qtbase_ru"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return false;
        QCoreApplication::installTranslator(translator);
        return true;
    }();
    Q_UNUSED(installed);
}
