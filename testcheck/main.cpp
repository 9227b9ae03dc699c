/*
 * Turns the command line into either a check of the named tests or a preview of their screens, and
 * the outcome into an exit status. Control goes from main to check, which parses the options,
 * answers help and version itself, and hands a preview request to runPreview together with the
 * paths. Otherwise each path is checked, printed and counted in turn before the next is read. The
 * status returned is the worst of all paths. The console window is held at the very end, so both
 * ways out of main pass through holdOwnConsole.
 */
#include "console.h"
#include "output.h"
#include "previewrun.h"
#include "testinput.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The same number that the help text promises for a wrong call, so the two have to change
// together.
constexpr int UsageError = 2;

// Decoded with QString::fromUtf8 when printed, so the literal has to reach the program as UTF-8.
const char Usage[] =
    "Использование: testcheck [КЛЮЧИ] [ПУТЬ…]\n"
    "Проверяет тесты, не запуская их. ПУТЬ — файл теста, папка, в которой лежит\n"
    "test.txt, или «-» (тест со стандартного ввода); без ПУТИ проверяется test.txt\n"
    "в текущей папке. Находит ошибки, на которых остановилась бы программа\n"
    "тестирования (исправив их, запустите проверку снова: могут найтись и другие),\n"
    "и предупреждает о местах, которые, скорее всего, написаны по ошибке, и о\n"
    "тексте, который пропадёт при чтении.\n\n"
    "  -h, --help     показать эту справку\n"
    "  -v, --version  показать версию\n"
    "      --brief    печатать только сообщения и итог\n"
    "      --preview ПАПКА\n"
    "                 ещё и нарисовать каждый экран теста таким, каким его увидит\n"
    "                 ученик, в обоих видах окна, и сложить картинки со страницей\n"
    "                 index.html (экраны по порядку, рядом — сообщения проверки)\n"
    "                 в папку ПАПКА/<имя теста>/\n"
    "      --look ПРОГРАММА\n"
    "                 рисовать только вид окна этой программы (повторение —\n"
    "                 жёлтое окно, duruv, dododi, Zorevoriruri — зелёное)\n"
    "      --open     открыть страницы в браузере; без --preview они\n"
    "                 складываются во временную папку\n"
    "  --             всё, что дальше, — пути, даже если начинаются с «-»\n\n"
    "Каждая ошибка и каждое предупреждение печатаются одной строкой\n"
    "«ФАЙЛ:СТРОКА: ошибка: …» или «ФАЙЛ:СТРОКА: предупреждение: …», по порядку\n"
    "строк. Предупреждения идут в стандартный вывод, ошибки — в стандартный поток\n"
    "ошибок; с --brief всё идёт в стандартный вывод.\n"
    "Код выхода — наибольший по всем файлам: 0 — ошибок нет, 1 — в тесте есть\n"
    "ошибки, 2 — неверный вызов или по пути нет файла теста, который можно\n"
    "прочитать.\n";

// Started with nothing to check in a window of its own (from the Start menu,
// the preview's entry among them, or the program file opened): what to do
// instead, since no one can type a command there.
const char OwnWindowUsage[] =
    "testcheck проверяет тест, не запуская его: находит ошибки, на которых\n"
    "остановилась бы программа тестирования, и места, написанные, скорее всего,\n"
    "по ошибке.\n\n"
    "Перетащите файл теста (test.txt) мышью на testcheck.exe или на его ярлык:\n"
    "откроется окно с отчётом о тесте.\n"
    "Перетащите его на ярлык «Посмотреть тест» (testcheck --open): в браузере\n"
    "откроется страница со всеми экранами теста такими, какими их увидит ученик.\n"
    "Из командной строки: testcheck \"D:\\Тесты\\Амины 10Б\\test.txt\"\n"
    "(справка: testcheck --help).\n";

// Qt gives unknown option names without their dashes, so they are put back by length: "x" becomes
// "-x" and "brif" becomes "--brif".
QString optionName(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Words the parser's failure in Russian; meant to be called only after parse has returned false.
// It recognises a missing value by the English wording of Qt's errorText, so installing a
// translation for Qt's messages would break the first test. The option's name is what stands
// between the first two apostrophes of that text.
QString usageProblem(const QCommandLineParser& parser)
{
    // Unknown options may accompany another mistake. A missing value is reported first, then the
    // first unknown name, so one problem is named per run.
    const QStringList unknown = parser.unknownOptionNames();
    if (parser.errorText().startsWith(u"Missing value"))
        return QStringLiteral("после ключа «") + parser.errorText().section(u'\'', 1, 1) +
               QStringLiteral("» нужно значение");
    if (unknown.isEmpty()) // the only other mistake: a value given to an option
        return QStringLiteral("у ключей testcheck не бывает значений, а здесь значение есть: «") +
               parser.errorText().section(u'\'', 1, 1) + u'»';
    return QStringLiteral("неизвестный ключ «") + optionName(unknown.first()) + u'»';
}

// Returns the exit status instead of leaving the process, so that main can still hold the console
// window afterwards.
int check(int argc, char* argv[])
{
    // Qt allows one application object at a time. This one is held by pointer so that the preview
    // branch can destroy it before runPreview starts. It keeps a reference to argc, which as a
    // parameter of this function outlives it.
    auto app = std::make_unique<QCoreApplication>(argc, argv);

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption brief(QStringLiteral("brief"));
    // The third argument, the value's name, is what makes the option take a value; options without
    // it refuse one.
    const QCommandLineOption preview(QStringLiteral("preview"), QString(), QStringLiteral("ПАПКА"));
    const QCommandLineOption look(QStringLiteral("look"), QString(), QStringLiteral("ПРОГРАММА"));
    const QCommandLineOption open(QStringLiteral("open"));
    parser.addOptions({help, version, brief, preview, look, open});
    // parse is used rather than process, which would end the program itself on a mistake and skip
    // the console hold in main.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("testcheck: неверный вызов: ") + usageProblem(parser) +
                          QStringLiteral(".\nСправка: testcheck --help\n"));
        return UsageError;
    }
    // Help wins over version when both are given, and both win over any path. A wrong call has
    // already been refused, so "--help --brif" still gives status 2.
    if (parser.isSet(help)) {
        print(stdout, QString::fromUtf8(Usage));
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("testcheck " TESTCHECK_VERSION "\n"));
        return 0;
    }

    const OutputMode mode = parser.isSet(brief) ? OutputMode::Brief : OutputMode::Full;
    // Each of the three options alone asks for a preview. With only --open or --look the folder in
    // the request is an empty string.
    if (parser.isSet(preview) || parser.isSet(open) || parser.isSet(look)) {
        PreviewRequest request{parser.value(preview), parser.isSet(open), allLooks(), mode};
        if (parser.isSet(look)) {
            const std::optional<Look> chosen = lookOfProgram(parser.value(look));
            if (!chosen) {
                print(stderr, QStringLiteral("testcheck: неверный вызов: нет программы «") +
                                  parser.value(look) + QStringLiteral("»; вид окна есть у ") +
                                  programNames() +
                                  QStringLiteral(".\nСправка: testcheck --help\n"));
                return UsageError;
            }
            // Replaces both looks with the one chosen, so each test is walked through once instead
            // of twice.
            request.looks = {*chosen};
        }
        // Copied out before the application object goes. Unlike the plain check below, an empty
        // list is passed on as it is.
        const QStringList paths = parser.positionalArguments();
        app.reset();
        return runPreview(paths, request, argv[0]);
    }
    QStringList paths = parser.positionalArguments();
    if (paths.isEmpty())
        paths << QString(); // the test.txt of the working folder
    // The largest status so far: files giving 0, 2 and 1 in that order end with 2.
    int status = 0;
    Totals totals;
    for (const QString& path : paths) {
        const CheckReport report = checkArgument(path);
        for (const auto& [stream, text] : printReport(report, mode).pieces) {
            print(stream == Stream::Out ? stdout : stderr, text);
            // Flushed piece by piece, since stdout may be buffered and stderr not: without it,
            // errors could appear ahead of warnings printed before them.
            std::fflush(stream == Stream::Out ? stdout : stderr);
        }
        status = std::max(status, report.exitStatus());
        totals.add(report);
    }
    // Printed in brief mode too, and even for a single path.
    print(stdout, totals.line());
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    // "--open" alone counts as naming nothing, while "--open" with a path goes on to the preview.
    const bool nothingNamed = argc == 1 || (argc == 2 && std::strcmp(argv[1], "--open") == 0);
    // In a console shared with a shell the same empty call is a real request, and check then takes
    // the working folder's test.txt.
    if (nothingNamed && hasOwnConsole()) {
        print(stdout, QString::fromUtf8(OwnWindowUsage));
        holdOwnConsole();
        return 0;
    }
    const int status = check(argc, argv);
    // Reached after a wrong call as well, so its message can be read before an own window closes.
    holdOwnConsole();
    return status;
}
