#include "checker.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

constexpr int UsageError = 2;

const char Usage[] = "Использование: testcheck [ФАЙЛ]\n"
                     "Проверяет тест, не запуская его: ФАЙЛ — это test.txt в текущей папке,\n"
                     "если он не указан. Находит все ошибки, на которых остановилась бы\n"
                     "программа с тестом, и предупреждает о местах, которые, скорее всего,\n"
                     "написаны по ошибке.\n\n"
                     "  --help     показать эту справку\n"
                     "  --version  показать версию\n\n"
                     "Код выхода: 0 — ошибок нет, 1 — в тесте есть ошибки, 2 — неверный вызов.\n";

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);

    if (arguments == QStringList{QStringLiteral("--help")}) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (arguments == QStringList{QStringLiteral("--version")}) {
        std::fputs("testcheck " TESTCHECK_VERSION "\n", stdout);
        return 0;
    }
    if (arguments.size() > 1 ||
        (arguments.size() == 1 && arguments[0].startsWith(u'-') && arguments[0] != u"-")) {
        std::fprintf(stderr, "testcheck: неверный вызов.\n%s", Usage);
        return UsageError;
    }

    const QString path = arguments.isEmpty() ? QDir::current().filePath(QStringLiteral("test.txt"))
                                             : QDir::current().absoluteFilePath(arguments[0]);
    const CheckReport report = checkTest(path);
    for (const QString& message : report.messages)
        print(stdout, message);
    for (const QString& error : report.errors)
        print(stderr, error);
    return report.exitStatus;
}
